// kelvane-calc: the calculators from the command line, printing fields as the
// windows show them.
#include "core/CatalogueFiles.h"
#include "core/DataAccess.h"
#include "core/Startup.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What one finished run of the tool left behind. Both streams are kept apart because the tests
// check which of them a message went to.
struct Run
{
    int status;
    QString out;
    QString err;
};

Run calc(const QStringList &args)
{
    QProcess p;
    // Starts from the full system environment so that the tool still finds its libraries, and
    // takes out just the one variable. The environment must be set before start() to have an
    // effect.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KELVANE_DB_PASSWORD"));  // the build's database beside the tool
    p.setProcessEnvironment(env);
    // The arguments go over as a list without a shell, so an entry with a space, such as "2 A",
    // arrives as one argument.
    p.start(QStringLiteral(KV_BUILD_DIR "/kelvane-calc"), args);
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// kelvane-calc --batch with these lines on its standard input, after `options`;
// a non-null serverPassword is KELVANE_SERVER_PASSWORD.
Run batch(const QString &input, const QStringList &options = {}, const QString &serverPassword = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KELVANE_DB_PASSWORD"));
    // Removed first so that a password set in the developer's own shell cannot reach the tool and
    // change a result.
    env.remove(QStringLiteral("KELVANE_SERVER_PASSWORD"));
    // Null and empty differ here: a null string leaves the variable unset, while an empty one sets
    // it to an empty value. databaseServer depends on this for a server account without a
    // password.
    if (!serverPassword.isNull())
        env.insert(QStringLiteral("KELVANE_SERVER_PASSWORD"), serverPassword);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KV_BUILD_DIR "/kelvane-calc"), options + QStringList{QStringLiteral("--batch")});
    p.write(input.toUtf8());
    // Marks the end of the input once the buffered text is written. Without it the tool would go
    // on waiting for another line and the wait below would run to its limit.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The silicon stage for 12 V of the amplifier window's sample data.
const QString Amplifier12V = QStringLiteral("txtVc\t6.00 Volts\ntxtIc\t6.0 ma\ntxtVe\t960 mv\ntxtVb\t1.56 Volts\ntxtR3\t1.0 K Ohms\n"
                                            "txtR4\t160 Ohms\ntxtR1\t6.8 K Ohms\ntxtR2\t1.1 K Ohms\ntxtC1\t3.3 MFD\ntxtC2\t1.5 MFD\n"
                                            "txtC3\t330 MFD\ntxtBeta\t100\ntxtGainC3\t200\n");

}  // namespace

// Three tables, for commands, failures and parts, share the same four columns and one checking
// routine, commands(). The other slots compare whole batch answers or choose another database.
// Every run starts a new process, so nothing carries over from one run of the tool to the next.
class tst_KelvaneCalc : public QObject
{
    Q_OBJECT

private slots:
    void commands_data()
    {
        // The column names must equal the names fetched in commands(), and each row must stream
        // its values in this order. In these tables status 0 is a full result, 1 comes with a
        // message about the circuit or its entries, and 2 with a usage error or a calculation that
        // broke off.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // Only the fields that were not entered are printed. 12 V over 1000 ohms is 0.012 A and
        // 0.144 W; the fields ending in _1 repeat these in thousandths, as 12 and 144.
        QTest::newRow("ohms") << QStringList{"ohms", "--resistance", "1000", "--voltage", "12"} << 0
                              << "txtCurrent_0\t0.012\ntxtCurrent_1\t12\ntxtPower_0\t0.144\ntxtPower_1\t144\n"
                                 "txtCapacitorVoltage\t15\ntxtCapacitance\t18\n"
                              << "";
        // From 2 A and 10 W follow 10 / 2 = 5 V and 5 / 2 = 2.5 ohms. The capacitance in the rows
        // here is 1500 times the current: 2 A gives 3000, 0.012 A gives 18 and 0.01 A gives 15.
        QTest::newRow("ohms reads entries as the window does") << QStringList{"ohms", "--current", "2 A", "--power", "10"} << 0
                                                               << "txtResistance\t2.5\ntxtVoltage\t5\ntxtCapacitorVoltage\t6\ntxtCapacitance\t3000\n"
                                                               << "";
        QTest::newRow("ohms, 10 mA at 5 V") << QStringList{"ohms", "--current", "10 mA", "--voltage", "5"} << 0
                                            << "txtResistance\t500\ntxtPower_0\t0.05\ntxtPower_1\t50\ntxtCapacitorVoltage\t6\n"
                                               "txtCapacitance\t15\n"
                                            << "";
        // Must give the same output as the first row, which shows that 1k is read as 1000.
        QTest::newRow("ohms, 1k at 12 V") << QStringList{"ohms", "--resistance", "1k", "--voltage", "12"} << 0
                                          << "txtCurrent_0\t0.012\ntxtCurrent_1\t12\ntxtPower_0\t0.144\ntxtPower_1\t144\n"
                                             "txtCapacitorVoltage\t15\ntxtCapacitance\t18\n"
                                          << "";
        QTest::newRow("ohms message") << QStringList{"ohms", "--current", "0.02"} << 1 << ""
                                      << "You have supplied only 1 value\nTwo values must be known to calculate the other values\n";
        // LED 12 takes 2.00 V at 20 mA, so 10 V remain for the resistor: 10 / 0.02 = 500 ohms. It
        // dissipates 0.2 W, and the printed wattage is 1.3 times that.
        QTest::newRow("led") << QStringList{"led", "--led-id", "12", "--supply", "12"} << 0
                             << "txtPowerConsumption\t2.00 volts at 20 MA.  \ntxtLoadResistor\t500 Ohms\ntxtWatts\t0.26 Watts\n" << "";
        // With --standard the same circuit gives parts that can be bought: 510 is the E24 value
        // nearest to 500, and 0.26 W is too much for a quarter watt.
        QTest::newRow("led standard values") << QStringList{"led", "--led-id", "12", "--supply", "12", "--standard"} << 0
                                             << "txtPowerConsumption\t2.00 volts at 20 MA.  \ntxtLoadResistor\t510 Ohms\ntxtWatts\t1/2 Watt\n" << "";
        // An ID that is a valid whole number but has no row gives the window's message and status
        // 1. An ID beyond an int is a usage error with status 2, as in failures_data.
        QTest::newRow("led not in the catalogue") << QStringList{"led", "--led-id", "99", "--supply", "12"} << 1 << ""
                                                  << "Please select a LED type\n";
        // The diode current is half the 1 A load. The 750 MFD found here is the value that
        // parts_data looks up as a standard electrolytic.
        QTest::newRow("bridge rectifier") << QStringList{"power", "--arrangement-id", "3", "--vac", "12.6", "--amps", "1"} << 0
                                          << "txtACVin\t12.6\ntxtVDCout\t16.0\ntxtDiodePIV\t16.0\ntxtDiodeMA\t500.0\ntxtCapMFD\t750.0\ntxtCapWVDC\t20.0\n"
                                          << "";
        QTest::newRow("no transformer voltage") << QStringList{"power", "--arrangement-id", "3", "--vac", "0", "--amps", "1"} << 1 << ""
                                                << "Invalid or Missing Transformer voltage specified\n";
        // The input range starts 2.5 V above the requested output: 5 + 2.5 = 7.5. The same margin
        // makes a 40 V output impossible for this model in failures_data.
        QTest::newRow("adjustable regulator") << QStringList{"regulator", "--model-id", "18", "--supply", "15", "--vout", "5"} << 0
                                              << "txtVinRange\t7.5 to 40.0 Volts DC\ntxtR1\t240 Ohms\ntxtR2\t701 Ohms\ntxtC1\t0.1 MFD\ntxtC2\t1.0 MFD\n"
                                              << "";
        QTest::newRow("fixed regulator") << QStringList{"regulator", "--model-id", "1", "--supply", "15"} << 0
                                         << "txtVinRange\t7.5 to 35.0 Volts DC\ntxtR1\tNot Used\ntxtR2\tNot Used\ntxtC1\t0.1 MFD\ntxtC2\t1.0 MFD\n"
                                         << "";
        // A beta of 0 is accepted and comes back as 100. The collector sits at half the supply; 6
        // V over 1.0 K gives 6.0 mA, which over 160 ohms gives 960 mV at the emitter, and the
        // silicon base lies 0.6 V higher at 1.56 V.
        QTest::newRow("silicon amplifier, beta 0") << QStringList{"amplifier", "--transistor-type", "2", "--vcc", "12", "--impedance-in", "1000",
                                                                "--impedance-out", "10000", "--beta", "0", "--hz-low", "100"}
                                                   << 0 << Amplifier12V << "";
        // The fields filled in before the check failed are still printed, then the message follows
        // on standard error. The collector current is 6 V over 200 ohms, a tenth of the output
        // impedance, hence 30.0 mA.
        QTest::newRow("amplifier input impedance too high")
            << QStringList{"amplifier", "--transistor-type", "2", "--vcc", "12", "--impedance-in", "10000", "--impedance-out", "2000", "--beta",
                           "100", "--hz-low", "20", "--gain", "10"}
            << 1 << "txtVc\t6.00 Volts\ntxtIc\t30.0 ma\ntxtVe\t990 mv\ntxtVb\t1.59 Volts\n"
            << "Input Impedence is too high for the other values specified in this circuit.\n";
        // The tolerance raises the zener voltage to 5.1 * 1.05 = 5.355 V, so 1000 mW allow 186.7
        // mA. R1 carries that plus the minimum load of 10 mA: 6.9 V / 0.1967 A = 35.1 ohms. Its
        // 1.36 W are printed with a factor of 1.3, as 1.76.
        QTest::newRow("zener") << QStringList{"zener", "--vcc", "12", "--vz", "5.1", "--wz", "1000", "--imin", "10", "--imax", "50",
                                             "--tolerance", "5"}
                               << 0 << "txtIzm\t186.7\ntxtR1\t35.1\ntxtR1Watts\t1.76\ntxtC1WVDC\t6\ntxtC1\t164\n" << "";
        // With 10 percent the voltage counts as 10.01 V, so 1000 mW allow 99.9 mA, just under the
        // maximum load of 100 mA. The rating asked for is 10.01 V * 100 mA = 1001 mW.
        QTest::newRow("zener rated too low: the current, then the message")
            << QStringList{"zener", "--vcc", "12", "--vz", "9.1", "--wz", "1000", "--imin", "50", "--imax", "100", "--tolerance", "10"} << 1
            << "txtIzm\t99.9\n"
            << "The Zener Diode rating for this circuit is too low.  A Zener Diode of at least 1001 MW is required.\n";
        // C1 charges through R1 + R2 and discharges through R2 alone, so the duty is 57000 /
        // 104000 = 54.81%.
        QTest::newRow("timer, circuit data from components")
            << QStringList{"timer", "--calculation-type", "1", "--c1", "0.1", "--r1", "10000", "--r2", "47000"} << 0
            << "txtTimeHigh\t0.00395\ntxtTimeLow\t0.00326\ntxtPeriod\t0.00721\ntxtDuty\t54.81%\ntxtHz\t138.7501\n" << "";
        // The reverse of the row above: R1 of 5000 with R2 of 10000 gives 15000 / 25000, the 60%
        // asked for.
        QTest::newRow("timer, components from circuit data")
            << QStringList{"timer", "--calculation-type", "2", "--hz", "1000", "--duty", "60", "--r2", "10000"} << 0
            << "txtR1\t5,000.\ntxtC1\t0.0576\ntxtTimeHigh\t0.00060\ntxtTimeLow\t0.00040\ntxtPeriod\t0.00100\ntxtDuty\t60.00%\n" << "";
        // Catalogue parts rarely hit the frequency exactly. 3000 and 5600 ohms give 1016.2 Hz, and
        // the printed tolerance is that deviation from 1000 Hz, 1.62%, within the 5% allowed. The
        // duty moves as well, to 8600 / 14200 = 60.56%.
        QTest::newRow("timer, catalogue parts")
            << QStringList{"timer", "--calculation-type", "3", "--hz", "1000", "--capacitors", "0.1", "--tolerance", "5", "--duty", "60"}
            << 0
            << "txtR1\t3,000.\ntxtR2\t5,600.\ntxtHz\t1,016.1972\ntxtTolerance\t1.62%\ntxtTimeHigh\t0.00060\ntxtTimeLow\t0.00039\n"
               "txtPeriod\t0.00098\ntxtDuty\t60.56%\n"
            << "";
        // The limit itself is refused: a duty of exactly 50% would need R1 to be 0.
        QTest::newRow("timer duty at the end of its range")
            << QStringList{"timer", "--calculation-type", "2", "--hz", "1000", "--duty", "50", "--r2", "10000"} << 1 << ""
            << "A duty cycle between 50.00% and 99.00% must be specified\n";
        // 5000 lies between the E24 values 4700 and 5100, and the nearer one is returned.
        QTest::newRow("standard resistor") << QStringList{"std-resistor", "5000"} << 0 << "value\t5100\ntext\t5.1 K Ohms\n" << "";
        QTest::newRow("standard resistor 4k7") << QStringList{"std-resistor", "4k7"} << 0 << "value\t4700\ntext\t4.7 K Ohms\n" << "";
        QTest::newRow("standard capacitor 100n") << QStringList{"std-capacitor", "100n"} << 0 << "value\t0.1\ntext\t0.1 MFD\n" << "";
        QTest::newRow("standard capacitor of a kind") << QStringList{"std-capacitor", "0.47", "--kind", "1"} << 0
                                                      << "value\t0.47\ntext\t0.47 MFD\n" << "";
        // Unit code 1 means microfarads: 1 / (2 * pi * 1000 Hz * 0.1 uF) = 1591.5 ohms.
        QTest::newRow("capacitor: 100 nF at 1 kHz") << QStringList{"capacitor", "--frequency", "1000", "--c", "0.1", "--units", "1"} << 0
                                                    << "txtFrequency\t1,000.\ntxtC\t0.100\ntxtReactance\t1,591.5\n" << "";
        // A million picofarads are 1 uF, so the reactance is 159.2 ohms. With 10 ohms in series
        // the impedance is 159.5; 10 / 159.2 gives the dissipation factor of 6.28%, 10 / 159.5 the
        // power factor of 6.27%, and the merit is the inverse of the dissipation.
        QTest::newRow("capacitor with its loss resistance, in picofarads")
            << QStringList{"capacitor", "--frequency", "1k", "--c", "1000000", "--units", "2", "--resistance", "10"} << 0
            << "txtFrequency\t1,000.\ntxtC\t1,000,000.\ntxtReactance\t159.2\ntxtImpedance\t159.5\ntxtResistance\t10.0\n"
               "txtDissipationFactor\t6.28%\ntxtPowerFactor\t6.27%\ntxtMerit\t1591.55%\n"
            << "";
        // The entries contradict each other, since an impedance includes the reactance. The fields
        // are still printed in the window's format, but the status is 1.
        QTest::newRow("capacitor: Xc above Z, the fields still shown")
            << QStringList{"capacitor", "--reactance", "200", "--impedance", "100"} << 1 << "txtReactance\t200.0\ntxtImpedance\t100.0\n"
            << "The Impedance (Z) must be greater than the Capacitive Reactance (Xc)\n";
    }

    // A run without its full result never ends with status 0: one line on
    // standard error says why.
    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // Used where the calculation broke off before its first field. A run that had already
        // printed something gets a different sentence, as the rows below show.
        const QString noResult = "kelvane-calc: the calculation ended without a result (a division by zero or a number out of range)\n";
        const QString ohmsUsage = "; usage: ohms [--resistance R] [--voltage V] [--current I] [--power P]\n";
        const QString amplifierType = "kelvane-calc: --transistor-type takes 1 (Germanium) or 2 (Silicon); usage: amplifier "
                                      "[--transistor-type 1|2] --vcc V --impedance-in OHMS --impedance-out OHMS --beta B --hz-low HZ "
                                      "[--gain G]\n";
        QTest::newRow("division by zero") << QStringList{"ohms", "--resistance", "0", "--voltage", "12"} << 2 << "" << noResult;
        // The entry itself fits a double, but dividing about 1e308 by 0.02 gives 5e309, above the
        // largest double of about 1.8e308.
        QTest::newRow("resistor too large for a double") << QStringList{"led", "--led-id", "12", "--supply", "1e308"} << 2 << "" << noResult;
        QTest::newRow("capacitance beyond single precision") << QStringList{"power", "--arrangement-id", "3", "--vac", "1e37", "--amps", "1e38"}
                                                             << 2 << "" << noResult;
        // The voltage, 1e200 * 1e100 = 1e300, still fits and is printed. The power would be 1e500,
        // so the run ends there and keeps the one field it has.
        QTest::newRow("ended after its first result") << QStringList{"ohms", "--current", "1e200", "--resistance", "1e100"} << 2
                                                      << "txtVoltage\t1E+300\n"
                                                      << "kelvane-calc: the calculation ended before its last result (a division by zero or a "
                                                         "number out of range)\n";
        // 1e400 cannot be held as a double at all, so the entry is refused by name before anything
        // is calculated.
        QTest::newRow("entry beyond the range of a double") << QStringList{"ohms", "--current", "1e400", "--resistance", "5"} << 2 << ""
                                                            << "kelvane-calc: overflow: --current 1e400 is beyond the range of numbers\n";
        // The leading minus must not make the tool take the number for an option.
        QTest::newRow("negative value beyond the range") << QStringList{"std-resistor", "-1.5e309"} << 2 << ""
                                                         << "kelvane-calc: overflow: -1.5e309 is beyond the range of numbers\n";
        // 2998 V at 20 mA is 149900 ohms, hence 150 K, but nearly 60 W has no standard rating. The
        // wattage field is printed empty, and the status must still show that the result is
        // incomplete.
        QTest::newRow("no standard rating that large") << QStringList{"led", "--led-id", "12", "--supply", "3000", "--standard"} << 2
                                                       << "txtPowerConsumption\t2.00 volts at 20 MA.  \ntxtLoadResistor\t150 K Ohms\ntxtWatts\t\n"
                                                       << "kelvane-calc: txtWatts has no value\n";
        // The word after --resistance is itself an option, so it must not be swallowed as the
        // value.
        QTest::newRow("option without its value") << QStringList{"ohms", "--resistance", "--voltage", "12"} << 2 << ""
                                                  << "kelvane-calc: --resistance is given without its value" + ohmsUsage;
        QTest::newRow("last option without its value") << QStringList{"ohms", "--voltage", "12", "--current"} << 2 << ""
                                                       << "kelvane-calc: --current is given without its value" + ohmsUsage;
        // The value has to come directly after the command name. A number after the options does
        // not count as MICROFARADS.
        QTest::newRow("option in place of the value") << QStringList{"std-capacitor", "--kind", "1", "0.47"} << 2 << ""
                                                      << "kelvane-calc: MICROFARADS is missing; usage: std-capacitor MICROFARADS [--kind 1|2|3]\n";
        QTest::newRow("missing argument") << QStringList{"std-resistor"} << 2 << ""
                                          << "kelvane-calc: OHMS is missing; usage: std-resistor OHMS\n";
        QTest::newRow("extra argument") << QStringList{"std-resistor", "5", "6"} << 2 << ""
                                        << "kelvane-calc: unexpected argument \"6\"; usage: std-resistor OHMS\n";
        QTest::newRow("unknown option") << QStringList{"ohms", "--volts", "12", "--current", "1"} << 2 << ""
                                        << "kelvane-calc: unknown option --volts" + ohmsUsage;
        QTest::newRow("option given twice") << QStringList{"std-capacitor", "0.47", "--kind", "1", "--kind", "2"} << 2 << ""
                                            << "kelvane-calc: --kind is given twice; usage: std-capacitor MICROFARADS [--kind 1|2|3]\n";
        QTest::newRow("zener tolerance not in the list")
            << QStringList{"zener", "--vcc", "12", "--vz", "5.1", "--wz", "1000", "--imin", "10", "--imax", "50", "--tolerance", "7"} << 2 << ""
            << "kelvane-calc: --tolerance takes 0, 5, 10 or 20; usage: zener --vcc V --vz V --wz MW --imin MA --imax MA "
               "[--tolerance 0|5|10|20]\n";
        // The list of capacitors depends on the frequency: 0.1 is accepted at 1000 Hz in
        // commands_data, but at 100000 Hz the list ends at 0.012.
        QTest::newRow("timer capacitor not in the list")
            << QStringList{"timer", "--calculation-type", "3", "--hz", "100000", "--capacitors", "0.1", "--tolerance", "5", "--duty", "60"}
            << 2 << "" << "kelvane-calc: --capacitors takes a capacitor of the list for this frequency: 0.000015 0.000018 0.000022 "
                          "0.000027 0.000033 0.000039 0.000047 0.000056 0.000068 0.000082 0.0001 0.00012 0.00015 0.00018 0.00022 "
                          "0.00027 0.00033 0.00039 0.00047 0.00056 0.00068 0.00082 0.001 0.0012 0.0015 0.0018 0.0022 0.0027 0.0033 "
                          "0.0039 0.0047 0.0056 0.0068 0.0082 0.01 0.012\n";
        // A missing entry is answered by the window's request for it with status 1, not as a usage
        // error. 5.1V passes with its unit attached, so the first thing found wanting is the
        // wattage.
        QTest::newRow("zener entry missing") << QStringList{"zener", "--vcc", "12", "--vz", "5.1V"} << 1 << ""
                                             << "Please enter the Zener Wattage (Wz) as a number\n";
        // An entry that is no quantity of its field is a usage error naming the option.
        QTest::newRow("volts for a current") << QStringList{"ohms", "--current", "5 V", "--voltage", "5"} << 2 << ""
                                             << "kelvane-calc: --current takes a number of amperes, such as 1.5 or 10 mA, not \"5 V\"\n";
        QTest::newRow("words after a voltage") << QStringList{"zener", "--vcc", "12 volts please"} << 2 << ""
                                               << "kelvane-calc: --vcc takes a number of volts, such as 12 or 4.5 V, not \"12 volts please\"\n";
        QTest::newRow("ohms for a capacitance") << QStringList{"std-capacitor", "4k7 Ohms"} << 2 << ""
                                                << "kelvane-calc: MICROFARADS takes a number of microfarads, such as 0.1, 100n or 2u2, not "
                                                   "\"4k7 Ohms\"\n";
        // The supply must exceed the LED's own 2.00 V, or nothing is left for the resistor to
        // drop.
        QTest::newRow("supply below the LED") << QStringList{"led", "--led-id", "12", "--supply", "1.5"} << 1 << ""
                                              << "Invalid Supply voltage specified\nIt must be above the LED voltage of 2.00 volts\n";
        QTest::newRow("amplifier without its supply")
            << QStringList{"amplifier", "--impedance-in", "1000", "--impedance-out", "10000", "--beta", "0", "--hz-low", "100"} << 1 << ""
            << "Supply Voltage (Vcc) is a required field\n";
        QTest::newRow("amplifier type not in the list")
            << QStringList{"amplifier", "--transistor-type", "3", "--vcc", "12", "--impedance-in", "1000", "--impedance-out", "10000",
                           "--beta", "0", "--hz-low", "100"}
            << 2 << "" << amplifierType;
        // Whole-number options beyond an int are usage errors, never converted.
        for (const char *number : {"2147483648", "-2147483649", "1e308", "-1e308"}) {
            // The first two numbers lie just one step outside the range of an int on either side,
            // the other two far outside it. Converting such a double to int is undefined behaviour
            // in C++, so the range has to be checked first. addRow builds the number into the row
            // name, which keeps the names distinct.
            QTest::addRow("amplifier type %s", number)
                << QStringList{"amplifier", "--transistor-type", number, "--vcc", "12", "--impedance-in", "1000", "--impedance-out",
                               "10000", "--beta", "0", "--hz-low", "100"}
                << 2 << "" << amplifierType;
            QTest::addRow("LED ID %s", number) << QStringList{"led", "--led-id", number, "--supply", "12"} << 2 << ""
                                               << "kelvane-calc: --led-id takes the ID of a catalogue LED; usage: led --led-id N --supply V "
                                                  "[--standard]\n";
            QTest::addRow("arrangement ID %s", number)
                << QStringList{"power", "--arrangement-id", number, "--vac", "12", "--amps", "1"} << 2 << ""
                << "kelvane-calc: --arrangement-id takes the ID of a catalogue arrangement; usage: power --arrangement-id N --vac V "
                   "--amps I\n";
        }
        // Only a tenth of a degree over the limit of 89.50, so a check that rounded to whole
        // degrees too early would be noticed.
        QTest::newRow("capacitor phase angle out of range") << QStringList{"capacitor", "--phase-angle", "89.6"} << 1 << ""
                                                            << "The Phase Angle must be in the range of 3.00 to 89.50 degrees\n";
        // The entries come back as typed, 1000 and 1, and not in the window's format of 1,000. and
        // 1.000, because the calculation stopped before writing its fields.
        QTest::newRow("capacitor: zero resistance divides by zero")
            << QStringList{"capacitor", "--frequency", "1000", "--c", "1", "--resistance", "0"} << 2
            << "txtFrequency\t1000\ntxtC\t1\ntxtResistance\t0\n"
            << "kelvane-calc: no result for these entries (a division by zero or a number out of range)\n";
        QTest::newRow("capacitor unit code unknown") << QStringList{"capacitor", "--c", "1", "--units", "3"} << 2 << ""
                                                     << "kelvane-calc: --units takes 0 (farads), 1 (microfarads) or 2 (picofarads); usage: capacitor "
                                                        "[--frequency F] [--c C] [--units 0|1|2] [--phase-angle D] [--reactance X] [--impedance Z] "
                                                        "[--resistance R] [--dissipation-factor D] [--power-factor PF]\n";
        // 40 V out needs 42.5 V in, more than the 40.0 V the model takes, so no supply voltage
        // could satisfy the request. The message therefore asks for another output and not for
        // another supply.
        QTest::newRow("output no supply can give") << QStringList{"regulator", "--model-id", "18", "--supply", "45", "--vout", "40"} << 1 << ""
                                                   << "An output of 40.0 VDC cannot be reached with this model:\nit needs at least 42.5 VDC in "
                                                      "and takes at most 40.0 VDC\nPlease specify a valid Maximum Output Voltage\n";
    }

    // QFETCH reads the data of the test function that is running, so commands() called from here
    // gets the rows of failures_data. This works only while the column names and types stay the
    // same in all three tables.
    void failures() { commands(); }

    // The catalogue's parts and what is asked for without a part in range.
    void parts_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("resistor below one ohm") << QStringList{"std-resistor", "0.47"} << 0 << "value\t0.47\ntext\t0.47 Ohms\n" << "";
        // For a resistor without a close enough part the answer is 0, and the run still counts as
        // a success. A caller has to test for the 0; the status does not tell.
        QTest::newRow("no resistor within 10 percent") << QStringList{"std-resistor", "0.05"} << 0 << "value\t0\ntext\t0.0 Ohms\n" << "";
        // 680 is 70 away from 750 and the next E6 value, 1000, is 250 away.
        QTest::newRow("electrolytic for a 1 A bridge") << QStringList{"std-capacitor", "750", "--kind", "1"} << 0
                                                       << "value\t680\ntext\t680 MFD\n" << "";
        // Unlike the resistor, a capacitor without a part returns the entered value itself. The
        // value line keeps all the digits, while the text is rounded for reading.
        QTest::newRow("no part: the value with all its digits") << QStringList{"std-capacitor", "15.123456789", "--kind", "2"} << 0
                                                                << "value\t15.123456789\ntext\t15 MFD\n" << "";
        // This model gets by with 1.3 V above its 3.3 V output, so 5 V is enough. With the 2.5 V
        // margin of the other models shown here the same supply would be refused.
        QTest::newRow("low-dropout regulator from 5 V to 3.3 V") << QStringList{"regulator", "--model-id", "17", "--supply", "5"} << 0
                                                                  << "txtVinRange\t4.6 to 15.0 Volts DC\ntxtR1\tNot Used\ntxtR2\tNot Used\n"
                                                                     "txtC1\t0.1 MFD\ntxtC2\t22.0 MFD\n"
                                                                  << "";
    }

    void parts() { commands(); }

    // Above single precision, a value without a part is still written.
    void valueBeyondSinglePrecision()
    {
        // 1e300 is far above the largest single-precision number, about 3.4e38, yet fits a double.
        // Only the start of the output is compared, since the text line writes out some three
        // hundred digits.
        const Run run = calc({QStringLiteral("std-capacitor"), QStringLiteral("1e300")});
        QCOMPARE(run.err, QString());
        QVERIFY2(run.out.startsWith(QStringLiteral("value\t1E+300\ntext\t1,000,000,")), qPrintable(run.out));
        QCOMPARE(run.status, 0);
    }

    void commands()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Run run = calc(args);
        // A failing QCOMPARE leaves the function at once. Standard error comes first because it
        // holds the tool's own reason, which says more than a differing field or status.
        QCOMPARE(run.err, err);
        QCOMPARE(run.out, out);
        QCOMPARE(run.status, status);
    }

    // Each line is answered as the same command alone would answer it (results,
    // then its message or reason), in order, each answer ended by an empty line;
    // the status is the highest of the answers.
    void batchAnswersInOrder()
    {
        // The quotes keep "2 A" together as one argument when the tool splits the line. The fourth
        // line breaks off after its voltage, and the fifth must still be answered.
        const Run run = batch(QStringLiteral("ohms --current \"2 A\" --power 10\n"
                                             "led --led-id 12 --supply 12 --standard\n"
                                             "ohms --current 0.02\n"
                                             "ohms --current 1e200 --resistance 1e100\n"
                                             "std-resistor 5000\n"));
        // In batch mode messages and reasons go to standard output within their own answer, so
        // standard error stays empty even though two of the lines fail.
        QCOMPARE(run.err, QString());
        QCOMPARE(run.out, QStringLiteral("txtResistance\t2.5\ntxtVoltage\t5\ntxtCapacitorVoltage\t6\ntxtCapacitance\t3000\n\n"
                                         "txtPowerConsumption\t2.00 volts at 20 MA.  \ntxtLoadResistor\t510 Ohms\ntxtWatts\t1/2 Watt\n\n"
                                         "You have supplied only 1 value\nTwo values must be known to calculate the other values\n\n"
                                         "txtVoltage\t1E+300\nkelvane-calc: the calculation ended before its last result (a division by "
                                         "zero or a number out of range)\n\n"
                                         "value\t5100\ntext\t5.1 K Ohms\n\n"));
        // The five answers on their own would end with 0, 0, 1, 2 and 0.
        QCOMPARE(run.status, 2);
    }

    // --database FILE: the catalogue of that file, not the one beside the tool.
    void databaseFile()
    {
        // The directory and the catalogue in it are deleted when this object goes out of scope, so
        // it must outlive the runs of the tool below.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("own.cfg"));
        kv::CreateCatalogue(file, kv::ConfiguredDbPassword(), QStringLiteral(KV_DATA_DIR));
        {
            kv::Connection db;
            // The path and the password are quoted because a semicolon in either would otherwise
            // end the value early and change the connection string.
            db.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;JET OLEDB:Database Password=%2;")
                                       .arg(kv::quoteConnectionValue(file), kv::quoteConnectionValue(kv::ConfiguredDbPassword())));
            db.open();
            // 4990 is not an E24 value, so the catalogue beside the tool cannot hold it as a
            // series member. Finding it proves that the rows came from this file.
            db.executeNative(QStringLiteral("INSERT INTO Resistors (ID, Value) VALUES (99999, 4990)"));
            db.close();
        }
        // Called after the block has destroyed its connection, so that this process lets go of the
        // file before the tool opens it.
        kv::Connection::releaseSharedConnections();
        // The same request without the option is the control: the tool's own catalogue has nothing
        // at 4990 and gives 5100, the nearest E24 value.
        QCOMPARE(calc({"std-resistor", "4990"}).out, QStringLiteral("value\t5100\ntext\t5.1 K Ohms\n"));
        const Run own = calc({"--database", file, "std-resistor", "4990"});
        QCOMPARE(own.err, QString());
        QCOMPARE(own.out, QStringLiteral("value\t4990\ntext\t4.99 K Ohms\n"));
        // For a file that does not exist, the tool must fail and must not fall back to the
        // catalogue beside it. The wording of the message is left open.
        const Run missing = calc({"--database", dir.filePath(QStringLiteral("none.cfg")), "std-resistor", "4990"});
        QCOMPARE(missing.status, 2);
        QVERIFY(!missing.err.isEmpty());
    }

    // --database CONNECTION: the shared database answers exactly as the file
    // with the same rows; its password never goes on the command line.
    void databaseServer()
    {
        KV_REQUIRE_MARIADB();
        kv::test::ServerDatabase server;
        // The connection string is split in two: all but the password goes on the command line,
        // and the password goes through the environment.
        const QString connect = kv::withoutConnectionKeys(server.connectString(), {QStringLiteral("PWD")});
        const QString password = kv::connectionValue(server.connectString(), QStringLiteral("PWD"));
        // The commands cover LEDs, arrangements, regulators, the timer search, the amplifier and
        // both kinds of standard part, so that differences in how the two databases answer show in
        // at least one of them.
        const QString commands = QStringLiteral("led --led-id 12 --supply 12 --standard\n"
                                                "power --arrangement-id 1 --vac 12.6 --amps 1\n"
                                                "regulator --model-id 1 --supply 15 --vout 5 --standard\n"
                                                "timer --calculation-type 3 --hz 1000 --capacitors 0.0015 --tolerance 5 --duty 51\n"
                                                "amplifier --vcc 12 --impedance-in 10000 --impedance-out 1000 --beta 100 --hz-low 20\n"
                                                "std-resistor 4k7\n"
                                                "std-capacitor 100n --kind 2\n");
        const Run beside = batch(commands);
        // An empty password is passed as an empty but non-null string; batch() would take a null
        // one as a request to leave the variable unset.
        const Run shared = batch(commands, {QStringLiteral("--database"), connect}, password.isEmpty() ? QString(QLatin1String("")) : password);
        QCOMPARE(shared.err, beside.err);
        QCOMPARE(shared.out, beside.out);
        QCOMPARE(shared.status, beside.status);
        // Two runs that both failed in the same way would also compare equal. Seven empty lines
        // show that all seven commands were answered.
        QVERIFY(beside.out.count(QLatin1String("\n\n")) == 7);

        // Here the password is left in the connection string on purpose. The tool must refuse it
        // and name the variable to use instead.
        const Run refused = calc({"--database", server.connectString(), "std-resistor", "470"});
        QCOMPARE(refused.status, 2);
        QVERIFY2(refused.err.contains(QLatin1String("KELVANE_SERVER_PASSWORD")), qPrintable(refused.err));
    }

    // The zener in batch mode: the tolerance defaults to the window's 0 %.
    void batchZener()
    {
        // With 0 percent, 1000 mW / 9.1 V allow 109.9 mA, enough for the 100 mA load. The same
        // circuit with 10 percent allows only 99.9 mA and fails, so the pair shows that the
        // default is really 0.
        const Run run = batch(QStringLiteral("zener --vcc 12 --vz 9.1 --wz 1000 --imin 50 --imax 100\n"
                                             "zener --vcc 12 --vz 9.1 --wz 1000 --imin 50 --imax 100 --tolerance 10\n"));
        QCOMPARE(run.out, QStringLiteral("txtIzm\t109.9\ntxtR1\t18.1\ntxtR1Watts\t0.6\ntxtC1WVDC\t11\ntxtC1\t133\n\n"
                                         "txtIzm\t99.9\nThe Zener Diode rating for this circuit is too low.  A Zener Diode of at least "
                                         "1001 MW is required.\n\n"));
        QCOMPARE(run.status, 1);
    }

    // The timer in batch mode: a search that finds nothing is the window's message.
    void batchTimer()
    {
        // The first line is a search that commands_data also runs. The second asks for 98% within
        // 1% from a 1 uF capacitor, for which R1 + 2 * R2 would have to be near 1443 ohms with R2
        // only about 29.
        const Run run = batch(QStringLiteral("timer --calculation-type 3 --hz 1000 --capacitors 0.1 --tolerance 5 --duty 60\n"
                                             "timer --calculation-type 3 --hz 1000 --capacitors 1 --tolerance 1 --duty 98\n"));
        QCOMPARE(run.out, QStringLiteral("txtR1\t3,000.\ntxtR2\t5,600.\ntxtHz\t1,016.1972\ntxtTolerance\t1.62%\ntxtTimeHigh\t0.00060\n"
                                         "txtTimeLow\t0.00039\ntxtPeriod\t0.00098\ntxtDuty\t60.56%\n\n"
                                         "No Standard Value Components found for this circuit.\nRun the calculations again using a different "
                                         "value for C1, or increase the specified results tolerance (the generated frequency may be well "
                                         "outside your desired range).\n\n"));
        // An unsuccessful search is a message and not a usage error, so the highest status is 1.
        QCOMPARE(run.status, 1);
    }

    void batchWithoutProblems()
    {
        const Run run = batch(QStringLiteral("std-capacitor 0.47 --kind 1\nregulator --model-id 1 --supply 15\n"));
        QCOMPARE(run.out, QStringLiteral("value\t0.47\ntext\t0.47 MFD\n\n"
                                         "txtVinRange\t7.5 to 35.0 Volts DC\ntxtR1\tNot Used\ntxtR2\tNot Used\ntxtC1\t0.1 MFD\ntxtC2\t1.0 MFD\n\n"));
        QCOMPARE(run.status, 0);
        // No input lines means no answers, not even an empty line, and the run must still come to
        // an end.
        QCOMPARE(batch(QString()).out, QString());
    }

    // The amplifier's answers in batch mode: the stage, then one with its R4 warning after the results.
    void batchAmplifier()
    {
        // The second stage is germanium: its base lies 0.2 V above the emitter, 1.18 against
        // 0.982, where silicon has 0.6 V. The collector current of 27.3 mA over 36 ohms gives the
        // 982 mV, and 36 is below the lower limit of 39 for R4.
        const Run run = batch(QStringLiteral("amplifier --transistor-type 2 --vcc 12 --impedance-in 1000 --impedance-out 10000 --beta 0 --hz-low 100\n"
                                             "amplifier --transistor-type 1 --vcc 12 --impedance-in 1000 --impedance-out 2200 --beta 0 --hz-low 20\n"));
        QCOMPARE(run.out, Amplifier12V + QStringLiteral("\n"
                                                        "txtVc\t6.00 Volts\ntxtIc\t27.3 ma\ntxtVe\t982 mv\ntxtVb\t1.18 Volts\ntxtR3\t220 Ohms\n"
                                                        "txtR4\t36 Ohms\ntxtR1\t9.1 K Ohms\ntxtR2\t1.3 K Ohms\ntxtC1\t15 MFD\ntxtC2\t6.8 MFD\n"
                                                        "txtC3\t6,800 MFD\ntxtBeta\t100\ntxtGainC3\t200\n"
                                                        "Emitter resistor (R4) is outside of normal range (39-1000 ohms)\n\n"));
        // The warning alone raises the status to 1, although all fields of the second answer are
        // there.
        QCOMPARE(run.status, 1);
    }

    void capacitorBatch()
    {
        // At 45 degrees resistance and reactance are equal, so the dissipation factor and the
        // merit are both 100% and the power factor is cos 45, 70.71%. A frequency of 9 lies just
        // below the lower limit of 10, and the line after it is still answered in full.
        const Run run = batch(QStringLiteral("capacitor --phase-angle 45\ncapacitor --frequency 9\ncapacitor --frequency 1000 --c 0.1\n"));
        QCOMPARE(run.out, QStringLiteral("txtPhaseAngle\t45.0\ntxtDissipationFactor\t100.00%\ntxtPowerFactor\t70.71%\ntxtMerit\t100.00%\n\n"
                                         "The Frequency must be in the range of 10.00 to 500,000,000.00 Hz\n\n"
                                         "txtFrequency\t1,000.\ntxtC\t0.100\ntxtReactance\t1,591.5\n\n"));
        QCOMPARE(run.status, 1);
    }

    void usage()
    {
        const Run run = calc({QStringLiteral("nonsense")});
        QCOMPARE(run.status, 2);
        // Only the beginning is compared, so commands can be added to the usage text without
        // changing this test.
        QVERIFY(run.err.startsWith(QStringLiteral("usage: kelvane-calc")));
    }
};

// The guiless main creates a QCoreApplication, so the test runs without a display; it needs no
// window, as it only starts processes and reads their output.
QTEST_GUILESS_MAIN(tst_KelvaneCalc)
#include "tst_KelvaneCalc.moc"
