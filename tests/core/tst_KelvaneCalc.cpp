// kelvane-calc: the calculators from the command line, printing fields as the
// windows show them.
#include <QProcess>
#include <QtTest>

namespace {

// Checks the kelvane-calc program from the outside, by exit status and by the exact text on its
// two output streams. calc() starts the built tool as a child process and gathers the results of
// one run into a Run. The table in commands_data() feeds commands(), which compares all three
// parts for each row, while usage() covers a command the tool does not know. Expected texts are
// whole outputs, so a change in field order, number format or line ends fails a row.
struct Run
{
    int status;
    QString out;
    QString err;
};

// Blocks until the child ends or 30 seconds pass, then reads what QProcess has buffered from each
// stream. Nothing is judged here; the callers compare the result.
Run calc(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KELVANE_DB_PASSWORD"));  // the build's database beside the tool
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KV_BUILD_DIR "/kelvane-calc"), args);
    p.waitForFinished(30000);
    // The braces fill Run by position, so this order must match its fields: status, out, err.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

class tst_KelvaneCalc : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with commands() through the _data suffix and runs that slot once per row.
    // Rows with status 0 expect an empty err, and rows with status 1 expect an empty out.
    void commands_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // By hand: 12 / 1000 = 0.012 and 12 * 0.012 = 0.144. The fields ending in _1 carry the
        // same figures times 1000.
        QTest::newRow("ohms") << QStringList{"ohms", "--resistance", "1000", "--voltage", "12"} << 0
                              << "txtCurrent_0\t0.012\ntxtCurrent_1\t12\ntxtPower_0\t0.144\ntxtPower_1\t144\n"
                                 "txtCapacitorVoltage\t15\ntxtCapacitance\t18\n"
                              << "";
        // The unit typed after the number must be accepted: 2 A and 10 give 10 / 2 = 5 volts and 5
        // / 2 = 2.5 ohms.
        QTest::newRow("ohms reads entries as the window does") << QStringList{"ohms", "--current", "2 A", "--power", "10"} << 0
                                                               << "txtResistance\t2.5\ntxtVoltage\t5\ntxtCapacitorVoltage\t6\ntxtCapacitance\t3000\n"
                                                               << "";
        QTest::newRow("ohms message") << QStringList{"ohms", "--current", "0.02"} << 1 << ""
                                      << "You have supplied only 1 value\nTwo values must be known to calculate the other values\n";
        // The resistor drops what the LED leaves: (12 - 2) / 0.02 = 500.
        QTest::newRow("led") << QStringList{"led", "--led-id", "12", "--supply", "12"} << 0
                             << "txtPowerConsumption\t2.00 volts at 20 MA.  \ntxtLoadResistor\t500 Ohms\ntxtWatts\t0.26 Watts\n" << "";
        // With --standard the same 500 moves to the stocked 510, and the wattage is printed as a
        // part size instead of a figure.
        QTest::newRow("led standard values") << QStringList{"led", "--led-id", "12", "--supply", "12", "--standard"} << 0
                                             << "txtPowerConsumption\t2.00 volts at 20 MA.  \ntxtLoadResistor\t510 Ohms\ntxtWatts\t1/2 Watt\n" << "";
        QTest::newRow("led not in the catalogue") << QStringList{"led", "--led-id", "99", "--supply", "12"} << 1 << ""
                                                  << "Please select a LED type\n";
        QTest::newRow("bridge rectifier") << QStringList{"power", "--arrangement-id", "3", "--vac", "12.6", "--amps", "1"} << 0
                                          << "txtACVin\t12.6\ntxtVDCout\t16.0\ntxtDiodePIV\t16.0\ntxtDiodeMA\t500.0\ntxtCapMFD\t750.0\ntxtCapWVDC\t20.0\n"
                                          << "";
        QTest::newRow("no transformer voltage") << QStringList{"power", "--arrangement-id", "3", "--vac", "0", "--amps", "1"} << 1 << ""
                                                << "Invalid or Missing Transformer voltage specified\n";
        QTest::newRow("adjustable regulator") << QStringList{"regulator", "--model-id", "18", "--supply", "15", "--vout", "5"} << 0
                                              << "txtVinRange\t7.5 to 40.0 Volts DC\ntxtR1\t240 Ohms\ntxtR2\t701 Ohms\ntxtC1\t0.1 MFD\ntxtC2\t1.0 MFD\n"
                                              << "";
        // No --vout is given here, and both resistors come back as words instead of numbers.
        QTest::newRow("fixed regulator") << QStringList{"regulator", "--model-id", "1", "--supply", "15"} << 0
                                         << "txtVinRange\t7.5 to 35.0 Volts DC\ntxtR1\tNot Used\ntxtR2\tNot Used\ntxtC1\t0.1 MFD\ntxtC2\t1.0 MFD\n"
                                         << "";
        QTest::newRow("standard resistor") << QStringList{"std-resistor", "5000"} << 0 << "value\t5100\ntext\t5.1 K Ohms\n" << "";
        QTest::newRow("standard capacitor of a kind") << QStringList{"std-capacitor", "0.47", "--kind", "1"} << 0
                                                      << "value\t0.47\ntext\t0.47 MFD\n" << "";
    }

    void commands()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Run run = calc(args);
        // A failed QCOMPARE leaves the slot at once, so comparing err first puts the tool's own
        // message into the test log.
        QCOMPARE(run.err, err);
        QCOMPARE(run.out, out);
        QCOMPARE(run.status, status);
    }

    void usage()
    {
        const Run run = calc({QStringLiteral("nonsense")});
        // A command line the tool cannot interpret ends with 2, which keeps it apart from the 1 of
        // a calculation that was refused.
        QCOMPARE(run.status, 2);
        QVERIFY(run.err.startsWith(QStringLiteral("usage: kelvane-calc")));
    }
};

// Supplies a main() with a QCoreApplication only, so the test needs no display.
QTEST_GUILESS_MAIN(tst_KelvaneCalc)
#include "tst_KelvaneCalc.moc"
