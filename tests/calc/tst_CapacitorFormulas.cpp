// Capacitor formulas: the field reader, the rules from every combination of
// known quantities against the closed forms, the texts of a run with its
// range messages, and the window driven from the main menu as a user would.
#include "calc/CapacitorFormulas.h"
#include "windows/frmCapCalc.h"
#include "windows/Printouts.h"
#include "reports/Report.h"
#include "support/ReportSupport.h"
#include "app/MainMenu.h"
#include "calc/Catalogue.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

#include <cmath>

using namespace kv;
using namespace kv::test;

namespace {

// The quantities in the order of the window's fields.
const QStringList Names = {"f", "C", "theta", "Xc", "Z", "R", "D", "PF"};

// The index follows Names, and ClosedForm::value and the bits of a mask use the same order, so a
// quantity added or moved in one place has to change in the others. The reference points into v,
// so a caller can set value and known through it. Only 0 to 7 is in range, and i is not checked.
CapacitorQuantity &quantity(CapacitorValues &v, int i)
{
    CapacitorQuantity *all[] = {&v.f, &v.C, &v.theta, &v.Xc, &v.Z, &v.R, &v.D, &v.PF};
    return *all[i];
}

// One capacitor worked out by the closed forms: 100 nF at 1 kHz with 50 ohms
// of loss resistance.
struct ClosedForm
{
    // Default initialisers run in the order of declaration, and each line below uses members above
    // it: Xc needs f and C, Z needs Xc, PF needs Z. Moving a member up would read one that has no
    // value yet.
    double f = 1000, C = 100e-9, R = 50;
    double Xc = 1 / (2 * M_PI * f * C);
    // With Xc = 1591.55 and R = 50 this gives sqrt(2500 + 2533030) = 1592.33 ohms, from which PF =
    // 50 / 1592.33 = 0.0314.
    double Z = std::sqrt(R * R + Xc * Xc);
    // In radians, about 1.539 here or 88.2 degrees. The solver's theta is compared with this
    // directly, whereas the field texts of the run test give the angle in degrees.
    double theta = std::atan(Xc / R);
    double D = R / Xc;
    double PF = R / Z;
    double Q = Xc / R;

    double value(int i) const
    {
        const double all[] = {f, C, theta, Xc, Z, R, D, PF};
        return all[i];
    }
};

// The quantities of a mask (bit i: Names[i]) known with their closed-form values.
CapacitorValues known(int mask)
{
    const ClosedForm exact;
    CapacitorValues v;
    for (int i = 0; i < Names.size(); ++i) {
        // A quantity whose bit is clear keeps the defaults of CapacitorValues. The test over all
        // combinations relies on that when it expects 0 for whatever stays unknown.
        if (mask & (1 << i)) {
            quantity(v, i).value = exact.value(i);
            quantity(v, i).known = true;
        }
    }
    return v;
}

// Turns blank-separated names into the bits that known() takes: "f Xc" sets bits 0 and 3 and gives
// 9, and an empty text gives 0. The names are case-sensitive and each must be in Names, because
// indexOf answers -1 for another and that is no valid shift.
int mask(const QString &names)
{
    int bits = 0;
    for (const QString &name : names.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        bits |= 1 << Names.indexOf(name);
    return bits;
}

// The tolerance is relative to b, so the expected value goes second. One bound then serves
// quantities as far apart as 100e-9 F and 1592 ohms. For b = 0 only an exact 0 passes, and a NaN
// on either side fails.
bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::fabs(b);
}

// "frequency=1000; c=1; resistance=10" as the field texts (a value keeps its blanks).
CapacitorFormulasInput entries(const QString &text, int units)
{
    CapacitorFormulasInput in;
    in.units = units;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The name is trimmed because the parts are separated by a semicolon and a blank. The
        // value is taken as it stands, so "resistance=   " hands the solver three blanks, which it
        // treats differently from an empty field.
        const QString name = part.section(QLatin1Char('='), 0, 0).trimmed();
        const QString value = part.section(QLatin1Char('='), 1);
        QString *field = name == QLatin1String("frequency")        ? &in.frequency
                         : name == QLatin1String("c")              ? &in.capacitance
                         : name == QLatin1String("phase-angle")    ? &in.phaseAngle
                         : name == QLatin1String("reactance")      ? &in.reactance
                         : name == QLatin1String("impedance")      ? &in.impedance
                         : name == QLatin1String("resistance")     ? &in.resistance
                         : name == QLatin1String("dissipation")    ? &in.dissipationFactor
                         : name == QLatin1String("power-factor")   ? &in.powerFactor
                                                                   : nullptr;
        // Catches a misspelled field name in a data row, where assertions are on, before the
        // pointer is written through.
        Q_ASSERT(field);
        *field = value;
    }
    return in;
}

// Order and repeats are kept, so a field written twice appears twice, as in "txtMerit=;
// txtMerit=1591.55%". The run test can therefore check the sequence of writes and not just the
// final texts.
QString joined(const FieldValues &fields)
{
    QStringList parts;
    for (const FieldValue &f : fields)
        parts << f.field + QLatin1Char('=') + f.text;
    return parts.join(QLatin1String("; "));
}

}  // namespace

// Qt Test calls the private slots as tests and feeds a function from the slot of the same name
// ending in _data, once for each row. A failed QVERIFY or QCOMPARE returns from the function at
// once, so the lines after a check may rely on it.
class tst_CapacitorFormulas : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and each data row, also after a failed one. Without it a
    // failure in the German pass of writtenTextsReadBack would leave that locale as the default
    // for the tests after it.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void readField_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("field");  // 0 frequency, 1 capacitance in microfarads, 2 per cent, 3 ohms
        QTest::addColumn<bool>("readable");
        QTest::addColumn<double>("value");
        // An empty text reads as 0, while the row with blanks only is unreadable. Both matter to a
        // run: an empty field is simply unknown, but blanks stop it.
        QTest::newRow("empty") << "C" << "" << 1 << true << 0.0;
        QTest::newRow("grouped, one decimal") << "C" << "1,000.0" << 3 << true << 1000.0;
        QTest::newRow("per cent") << "C" << "6.28%" << 2 << true << 6.28;
        QTest::newRow("k in place of the point") << "C" << "4k7" << 3 << true << 4700.0;
        // The case of the letter decides: m divides by a thousand here, and the M of "2.5MHz"
        // below multiplies by a million.
        QTest::newRow("m is milli") << "C" << "2.2m" << 3 << true << 0.0022;
        QTest::newRow("kHz") << "C" << " 10 kHz " << 0 << true << 10000.0;
        QTest::newRow("MHz") << "C" << "2.5MHz" << 0 << true << 2.5e6;
        // The result is in the unit of the field and not in farads: 100 nF is 0.1 microfarads, and
        // 470 pF in the next row is 0.00047.
        QTest::newRow("nanofarads in microfarads") << "C" << "100n" << 1 << true << 0.1;
        QTest::newRow("picofarads in microfarads") << "C" << "470 pF" << 1 << true << 0.00047;
        QTest::newRow("scientific") << "C" << "1.00E-06" << 1 << true << 1e-6;
        QTest::newRow("lower-case e") << "C" << "1e3" << 3 << true << 1000.0;
        QTest::newRow("blanks only") << "C" << "   " << 1 << false << 0.0;
        QTest::newRow("exponent without digits") << "C" << "4.7E" << 1 << false << 0.0;
        QTest::newRow("sign inside") << "C" << "1-6" << 1 << false << 0.0;
        QTest::newRow("letters only") << "C" << "abc" << 1 << false << 0.0;
        QTest::newRow("volts for an impedance") << "C" << "5 V" << 3 << false << 0.0;
        QTest::newRow("beyond a double") << "C" << "1E400" << 1 << false << 0.0;
        QTest::newRow("decimal comma") << "de_DE" << "159,2" << 3 << true << 159.2;
        QTest::newRow("decimal comma, scientific") << "de_DE" << "1,00E-06" << 1 << true << 1e-6;
        // The point groups thousands in German, yet a text such as "1.5" is still taken as one and
        // a half. The next row is the counterpart: in the C locale the comma of "1,592" is dropped
        // as a thousands mark.
        QTest::newRow("point where the comma is the decimal") << "de_DE" << "1.5" << 3 << true << 1.5;
        QTest::newRow("comma between thousands in English") << "C" << "1,592" << 3 << true << 1592.0;
    }
    void readField()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(int, field);
        QFETCH(bool, readable);
        QFETCH(double, value);
        // The order must match the numbers of the field column: 0 frequency, 1 capacitance, 2 per
        // cent, 3 ohms.
        const Unit units[] = {CapacitorFrequencyUnit, CapacitanceUnit(CapacitorUnit::Microfarads), CapacitorFactorUnit, CapacitorOhmsUnit};
        const std::optional<double> read = ReadCapacitorField(text, units[field], QLocale(locale));
        // This check comes first so that the optional is dereferenced only when it holds a number.
        // In the unreadable rows the value column is just a filler and is not compared.
        QCOMPARE(read.has_value(), readable);
        if (readable)
            QCOMPARE(*read, value);
    }

    // Every combination of known quantities: the rules end, never warn or
    // stop on a consistent capacitor, keep what was known, and every value
    // they give agrees with the closed forms; what stays unknown stays 0.
    void everyCombinationAgreesWithClosedForms()
    {
        const ClosedForm exact;
        // Eight quantities give the masks 0 to 255, from nothing known to everything known. They
        // run in one function without data rows, so the mask number goes into each failure text to
        // tell which combination broke.
        for (int m = 0; m < (1 << Names.size()); ++m) {
            const CapacitorSolution s = SolveCapacitor(known(m));
            const QByteArray label = QByteArray::number(m);
            QVERIFY2(!s.stopped, label);
            QVERIFY2(!s.impedanceWarning, label);
            // A copy, because quantity() needs an object it can hand out writable references to
            // and s is const.
            CapacitorValues after = s.values;
            for (int i = 0; i < Names.size(); ++i) {
                const CapacitorQuantity &q = quantity(after, i);
                if (m & (1 << i))
                    QVERIFY2(q.known, label + ' ' + Names[i].toLatin1());
                if (q.known)
                    QVERIFY2(near(q.value, exact.value(i)), label + ' ' + Names[i].toLatin1() + ' ' + QByteArray::number(q.value));
                else
                    QVERIFY2(q.value == 0, label + ' ' + Names[i].toLatin1());
            }
            // Q is not one of the eight quantities and is an optional of its own. Here it is
            // checked only where it is given; which sets must give it is pinned down by
            // fromKnownQuantities.
            if (s.Q)
                QVERIFY2(near(*s.Q, exact.Q), label);
        }
    }

    // What each pair (or set) of known quantities gives.
    void fromKnownQuantities_data()
    {
        QTest::addColumn<QString>("given");
        // The list is exact: a quantity that would follow in theory but is not listed must stay
        // unknown. R and Xc give D and Q, but Xc and Z give only R and PF, although D = R / Xc
        // could then be formed. The phase angle appears in no list, so these rows expect it never
        // to be derived.
        QTest::addColumn<QString>("gives");  // quantities that become known; "Q" for the factor of merit
        QTest::newRow("C from f and Xc") << "f Xc" << "C";
        QTest::newRow("f from C and Xc") << "C Xc" << "f";
        QTest::newRow("Xc from f and C") << "f C" << "Xc";
        QTest::newRow("D and Q from f, C and R") << "f C R" << "Xc D PF Z Q";
        QTest::newRow("D, Z and Q from R and Xc") << "R Xc" << "D Z PF Q";
        QTest::newRow("PF, D and Q from the phase angle") << "theta" << "PF D Q";
        QTest::newRow("PF and Q from D") << "D" << "PF Q";
        QTest::newRow("PF and Xc from R and Z") << "R Z" << "PF Xc";
        QTest::newRow("R from Z and the phase angle") << "Z theta" << "R Xc PF D Q";
        QTest::newRow("Z from R and the phase angle") << "R theta" << "Z Xc PF D Q";
        // D = R / Xc turned round: R = 0.0314159 * 1591.55 = 50 ohms, and Z then follows from R
        // and Xc.
        QTest::newRow("R and Z from Xc and D") << "Xc D" << "R Z PF Q";
        QTest::newRow("R from Xc and Z") << "Xc Z" << "R PF";
        QTest::newRow("everything from f, C and the phase angle") << "f C theta" << "Xc D PF R Z Q";
        QTest::newRow("Z and D give only PF") << "Z D" << "PF Q";
        QTest::newRow("PF alone gives nothing") << "PF" << "";
    }
    void fromKnownQuantities()
    {
        QFETCH(QString, given);
        QFETCH(QString, gives);
        const ClosedForm exact;
        const CapacitorSolution s = SolveCapacitor(known(mask(given)));
        QVERIFY(!s.stopped);
        QStringList became;
        CapacitorValues after = s.values;
        for (int i = 0; i < Names.size(); ++i) {
            const bool wasGiven = mask(given) & (1 << i);
            // Only what was not given counts as a result, so the lists in the rows leave out the
            // given names.
            if (quantity(after, i).known && !wasGiven) {
                became << Names[i];
                QVERIFY2(near(quantity(after, i).value, exact.value(i)), qPrintable(Names[i]));
            }
        }
        if (s.Q) {
            became << QStringLiteral("Q");
            QVERIFY(near(*s.Q, exact.Q));
        }
        // Skipping empty parts makes the empty text of the last row an empty list; otherwise it
        // would be a list with one empty string and match nothing. Both lists are sorted, so the
        // order of names in a row is free.
        QStringList expected = gives.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        expected.sort();
        became.sort();
        QCOMPARE(became, expected);
    }

    // A run over the field texts: what it writes, in order, and its messages.
    void run_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<int>("units");
        // Each list starts with "txtMerit=" because a run empties Q before anything else, even
        // when it then ends in a message or stops. Q is written next if it is found, and the other
        // fields follow in a fixed order.
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("messages");  // "text @field", "!" when the field is emptied
        QTest::addColumn<bool>("stopped");
        const QString angleMessage = "The Phase Angle must be in the range of 3.00 to 89.50 degrees @txtPhaseAngle!";
        const QString frequencyMessage = "The Frequency must be in the range of 10.00 to 500,000,000.00 Hz @txtFrequency!";

        // Xc = 1 / (2 * pi * 1000 * 1e-6) = 159.155 ohms, so D = 10 / 159.155 = 6.28%, Q = 159.155
        // / 10 = 1591.55%, Z = sqrt(100 + 25330.3) = 159.5 and PF = 10 / 159.47 = 6.27%.
        QTest::newRow("1 kHz, 1 uF, 10 ohms")
            << "frequency=1000; c=1; resistance=10" << 1
            << "txtMerit=; txtMerit=1591.55%; txtPowerFactor=6.27%; txtDissipationFactor=6.28%; txtReactance=159.2; "
               "txtResistance=10.0; txtImpedance=159.5; txtFrequency=1,000.; txtC=1.000"
            << "" << false;
        QTest::newRow("100 nF at 1 kHz") << "frequency=1000; c=0.1" << 1 << "txtMerit=; txtReactance=1,591.5; txtFrequency=1,000.; txtC=0.100"
                                         << "" << false;
        // The unit decides the form of txtC as well as its scale: an exponent in farads, three
        // decimals in microfarads, and whole numbers with a closing point in picofarads. The
        // reactance is the same in all three rows.
        QTest::newRow("in farads") << "frequency=1000; c=1.00E-07" << 0
                                   << "txtMerit=; txtReactance=1,591.5; txtFrequency=1,000.; txtC=1.00E-07" << "" << false;
        QTest::newRow("in picofarads") << "frequency=1,000.; c=100,000." << 2
                                       << "txtMerit=; txtReactance=1,591.5; txtFrequency=1,000.; txtC=100,000." << "" << false;
        QTest::newRow("phase angle 45 alone")
            << "phase-angle=45" << 1 << "txtMerit=; txtMerit=100.00%; txtPowerFactor=70.71%; txtDissipationFactor=100.00%; txtPhaseAngle=45.0"
            << "" << false;
        // Both ends of the range belong to it: 3 and 89.5 run, while 2.9 and 89.6 below are
        // refused. At 3 degrees Q = tan(3) = 0.0524, D = 1 / 0.0524 = 19.08 and PF = cos(3) =
        // 0.9986.
        QTest::newRow("phase angle 3 accepted")
            << "phase-angle=3" << 1 << "txtMerit=; txtMerit=5.24%; txtPowerFactor=99.86%; txtDissipationFactor=1908.11%; txtPhaseAngle=3.0"
            << "" << false;
        QTest::newRow("phase angle 89.5 accepted")
            << "phase-angle=89.5" << 1 << "txtMerit=; txtMerit=11458.86%; txtPowerFactor=0.87%; txtDissipationFactor=0.87%; txtPhaseAngle=89.5"
            << "" << false;
        // A value out of range ends the run with a message but does not count as a stop. Nothing
        // but the emptied Q is written, so the valid resistance beside it is not written back
        // either.
        QTest::newRow("phase angle 2.9") << "phase-angle=2.9; resistance=10" << 1 << "txtMerit=" << angleMessage << false;
        QTest::newRow("phase angle 89.6") << "phase-angle=89.6" << 1 << "txtMerit=" << angleMessage << false;
        // Both entries are out of range and only the first one checked is reported, so the user
        // gets one message for a run.
        QTest::newRow("phase angle checked before the frequency") << "phase-angle=90; frequency=5" << 1 << "txtMerit=" << angleMessage << false;
        QTest::newRow("frequency 10 accepted") << "frequency=10" << 1 << "txtMerit=; txtFrequency=10." << "" << false;
        QTest::newRow("frequency 500 MHz accepted") << "frequency=500000000" << 1 << "txtMerit=; txtFrequency=500,000,000." << "" << false;
        QTest::newRow("frequency 500M accepted") << "frequency=500M" << 1 << "txtMerit=; txtFrequency=500,000,000." << "" << false;
        QTest::newRow("frequency 9") << "frequency=9; c=1" << 1 << "txtMerit=" << frequencyMessage << false;
        QTest::newRow("frequency above 500 MHz") << "frequency=500000001" << 1 << "txtMerit=" << frequencyMessage << false;
        // R would be the root of 100² - 200², which is negative. Unlike the range messages, this
        // one leaves the entry in place, hence no "!", and both entries are still written back in
        // their format.
        QTest::newRow("Xc above Z: the warning, R left empty")
            << "reactance=200; impedance=100" << 1 << "txtMerit=; txtReactance=200.0; txtImpedance=100.0"
            << "The Impedance (Z) must be greater than the Capacitive Reactance (Xc) @txtImpedance" << false;
        // R = sqrt(100² - 100²) = 0. No text is written for it, and equality brings no warning
        // even though the message speaks of "greater than".
        QTest::newRow("Xc equal to Z: R is 0 and not written")
            << "reactance=100; impedance=100" << 1 << "txtMerit=; txtReactance=100.0; txtImpedance=100.0" << "" << false;
        // A 3-4-5 triangle: Xc = sqrt(500² - 300²) = 400 and PF = 300 / 500 = 60%. D and Q are not
        // given from this pair.
        QTest::newRow("Xc from Z and R")
            << "impedance=500; resistance=300" << 1 << "txtMerit=; txtPowerFactor=60.00%; txtReactance=400.0; txtResistance=300.0; txtImpedance=500.0"
            << "" << false;
        // The frequency and capacitance win over an entered reactance: 5 becomes 1,591.5, without
        // a message.
        QTest::newRow("an entered Xc is overwritten by f and C")
            << "frequency=1000; c=0.1; reactance=5" << 1 << "txtMerit=; txtReactance=1,591.5; txtFrequency=1,000.; txtC=0.100" << "" << false;
        QTest::newRow("4k7 ohms is 4,700")
            << "resistance=4k7" << 1 << "txtMerit=; txtResistance=4,700.0" << "" << false;
        QTest::newRow("4.7k ohms is 4,700")
            << "resistance=4.7k" << 1 << "txtMerit=; txtResistance=4,700.0" << "" << false;
        QTest::newRow("negative capacitance") << "frequency=1000; c=-1" << 1 << "txtMerit="
                                              << "The Capacitance (C) cannot be negative @txtC!" << false;
        QTest::newRow("negative resistance") << "reactance=100; resistance=-10" << 1 << "txtMerit="
                                             << "The Resistance (R) cannot be negative @txtResistance!" << false;
        QTest::newRow("power factor is written back, never used")
            << "power-factor=50" << 1 << "txtMerit=; txtPowerFactor=50.00%" << "" << false;
        QTest::newRow("blanks only: no number, the run stops") << "resistance=   ; frequency=1000" << 1 << "txtMerit=" << "" << true;
        QTest::newRow("zero resistance: division by zero") << "frequency=1000; c=1; resistance=0" << 1 << "txtMerit=" << "" << true;
        // Xc would be the root of 50² - 100². This case stops the run without a message, unlike Xc
        // above Z, which warns and goes on.
        QTest::newRow("Z below R: no square root") << "resistance=100; impedance=50" << 1 << "txtMerit=" << "" << true;
        QTest::newRow("zero capacitance") << "frequency=1000; c=0" << 1 << "txtMerit=" << "" << true;
        // D is entered in per cent, so 10 is 0.1 and Q = 1 / 0.1 = 1000.00%, which is written at
        // once. Squaring 1E300 for Z then exceeds the range of a double and stops the run before
        // the other fields are written.
        QTest::newRow("Q written before a stop stays") << "dissipation=10; reactance=1E300; resistance=1E300" << 1
                                                       << "txtMerit=; txtMerit=1000.00%" << "" << true;
        QTest::newRow("nothing known") << "" << 1 << "txtMerit=" << "" << false;
    }
    void run()
    {
        QFETCH(QString, fields);
        QFETCH(int, units);
        QFETCH(QString, written);
        QFETCH(QString, messages);
        QFETCH(bool, stopped);
        const Outcome outcome = SolveCapacitorFormulas(entries(fields, units), MemoryCatalogue());
        QStringList shown;
        for (const Notice &notice : outcome.messages) {
            QCOMPARE(notice.style, Msg::Information);
            // Builds the form used in the messages column: the text, the field that gets the
            // focus, and "!" when that field is emptied. Several messages would be joined by a
            // bar, so an unexpected second one fails the comparison.
            shown << notice.text + QLatin1String(" @") + notice.focusField + (notice.clearField ? QLatin1String("!") : QLatin1String(""));
        }
        QCOMPARE(shown.join(QLatin1String(" | ")), messages);
        QCOMPARE(joined(outcome.written), written);
        QCOMPARE(outcome.stopped, stopped);
    }

    // The values a run writes read back as the values written, in English and German.
    void writtenTextsReadBack()
    {
        for (const char *name : {"C", "de_DE"}) {
            // The locale is set as the default and not passed on, so that the run writes its texts
            // and the reader takes them back under the same one.
            QLocale::setDefault(QLocale(QLatin1String(name)));
            const Outcome first = SolveCapacitorFormulas(entries("frequency=12345; c=0.1; resistance=10", 1), MemoryCatalogue());
            QVERIFY(!first.hasMessage());
            for (const FieldValue &f : first.written) {
                // The reader needs the unit that belongs to each field. "Factor" covers both
                // txtPowerFactor and txtDissipationFactor, and what is left after the named fields
                // is in ohms.
                const Unit unit = f.field == QLatin1String("txtFrequency") ? CapacitorFrequencyUnit
                                  : f.field == QLatin1String("txtC")         ? CapacitanceUnit(1)
                                  : f.field.contains(QLatin1String("Factor")) || f.field == QLatin1String("txtMerit") ? CapacitorFactorUnit
                                  : f.field == QLatin1String("txtPhaseAngle") ? CapacitorAngleUnit
                                                                              : CapacitorOhmsUnit;
                const std::optional<double> read = ReadCapacitorField(f.text, unit);
                // The list includes the empty txtMerit that opens a run; it passes because an
                // empty text reads as 0.
                QVERIFY2(read.has_value(), qPrintable(f.text));
                if (f.field == QLatin1String("txtFrequency"))
                    QCOMPARE(*read, 12345.0);
                if (f.field == QLatin1String("txtReactance")) {
                    // The exact reactance is 1591.55 / 12.345 = 128.92 ohms. What reads back is
                    // the rounded value that was shown, in German as "128,9".
                    QCOMPARE(*read, 128.9);
                    QCOMPARE(f.text, QLocale().toString(128.9));
                }
            }
        }
    }

    void capacitanceUnits_data()
    {
        QTest::addColumn<double>("value");
        // The units are numbered as in the window's list: 0 farads, 1 microfarads, 2 picofarads.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("text");
        QTest::newRow("microfarads to picofarads") << 1.0 << 1 << 2 << "1,000,000.";
        QTest::newRow("microfarads to farads") << 1.0 << 1 << 0 << "1.00E-06";
        // 4700 pF is 0.0047 microfarads. The usual three decimals would show 0.005, so a small
        // value gets a fourth.
        QTest::newRow("picofarads to microfarads") << 4700.0 << 2 << 1 << "0.0047";
        QTest::newRow("picofarads to farads") << 100.0 << 2 << 0 << "1.00E-10";
        QTest::newRow("farads to microfarads") << 2.2e-5 << 0 << 1 << "22.000";
        QTest::newRow("farads to picofarads") << 1e-9 << 0 << 2 << "1,000.";
        QTest::newRow("same unit") << 0.1 << 1 << 1 << "0.100";
    }
    void capacitanceUnits()
    {
        QFETCH(double, value);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, text);
        QCOMPARE(CapacitanceText(ConvertCapacitance(value, from, to), to), text);
    }

    void window()
    {
        ProgramFolder folder;
        MainMenu *menu = folder.startToMainMenu();
        // The number must be that of the menu button clicked below, cmdExecute_7, and the
        // registration has to come before the click.
        MainMenu::registerCalculator(7, [] { return new frmCapCalc; });
        QVERIFY(QTest::qWaitForWindowActive(menu));
        QTRY_COMPARE(statusText(menu), QStringLiteral("Select a Function"));
        QTest::mouseClick(menu->findChild<QWidget *>(QStringLiteral("cmdExecute_7")), Qt::LeftButton);
        auto *w = qobject_cast<frmCapCalc *>(FormWindow::loadedWindows().last());
        QVERIFY(w);
        QVERIFY(!menu->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Kelvane Circuit Desk - Capacitor Formulas"));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));

        const auto field = [w](const char *name) { return w->findChild<QLineEdit *>(QLatin1String(name)); };
        const auto text = [&field](const char *name) { return field(name)->text(); };
        auto *units = w->findChild<QComboBox *>(QStringLiteral("cboUnitsFarads_0"));
        auto *calculate = w->findChild<QPushButton *>(QStringLiteral("cmdCalculate"));
        // Waits until the widget has the focus, then lets pending events run, so that work started
        // by leaving the previous field is done before its texts are read. Answers false if the
        // focus never arrives.
        const auto settle = [](QWidget *f) {
            const bool focused = QTest::qWaitFor([f] { return f->hasFocus(); });
            QCoreApplication::processEvents();
            return focused;
        };
        QCOMPARE(units->count(), 3);
        QCOMPARE(units->currentText(), QStringLiteral("microfarads"));
        QCOMPARE(w->capacitorUnits(), 1);
        QVERIFY(settle(field("txtFrequency")));
        QTRY_COMPARE(statusText(w), QStringLiteral("Frequency in Hz"));
        QVERIFY(field("txtMerit")->isReadOnly());
        QVERIFY(w->findChild<QToolBar *>(QStringLiteral("Toolbar1"))->isVisible());

        // 100 nF at 1 kHz: leaving the capacitance works out the reactance.
        QTest::keyClicks(field("txtFrequency"), QStringLiteral("1000"));
        // Return moves on to the next field and leaving this one starts a run. With only the
        // frequency known, nothing more than its own format changes.
        QTest::keyClick(field("txtFrequency"), Qt::Key_Return);
        QVERIFY(settle(field("txtC")));
        QCOMPARE(text("txtFrequency"), QStringLiteral("1,000."));
        QTRY_COMPARE(statusText(w), QStringLiteral("Capacitance in Farads"));
        QTest::keyClicks(field("txtC"), QStringLiteral("0.1"));
        QTest::keyClick(field("txtC"), Qt::Key_Tab);
        QVERIFY(settle(units));
        QCOMPARE(text("txtReactance"), QStringLiteral("1,591.5"));
        QCOMPARE(text("txtC"), QStringLiteral("0.100"));
        QVERIFY(folder.dialogs().shown.isEmpty());
        QVERIFY(!w->findChild<QLabel *>(QStringLiteral("imgSchematic"))->pixmap().isNull());
        // A finished run offers Print; a typed change takes it back until the next run.
        QAction *print = w->findChild<QAction *>(QStringLiteral("Toolbar1_print"));
        QVERIFY(print);
        QVERIFY(print->isEnabled());
        QVERIFY(w->findChild<QAction *>(QStringLiteral("mnuPrint"))->isEnabled());

        // The unit list re-expresses the capacitance shown, on the schematic too.
        const auto schematic = [w] { return w->findChild<QLabel *>(QStringLiteral("imgSchematic"))->pixmap().toImage(); };
        const QImage inMicrofarads = schematic();
        // 0.100 microfarads becomes 100,000 pF, then 1.00E-07 F, then 0.100 again. Each step
        // converts the capacitance without a click on Calculate, and this value survives the whole
        // round trip.
        units->setCurrentIndex(2);
        QCOMPARE(text("txtC"), QStringLiteral("100,000."));
        QCOMPARE(w->capacitorUnits(), 2);
        QVERIFY(schematic() != inMicrofarads);
        units->setCurrentIndex(0);
        QCOMPARE(text("txtC"), QStringLiteral("1.00E-07"));
        units->setCurrentIndex(1);
        QCOMPARE(text("txtC"), QStringLiteral("0.100"));

        // A loss resistance: all the rest follows, Q included.
        field("txtResistance")->setFocus();
        QVERIFY(settle(field("txtResistance")));
        QTest::keyClicks(field("txtResistance"), QStringLiteral("50"));
        // Checked before the click on Calculate, because that click starts the run that enables
        // Print again.
        QVERIFY(!print->isEnabled());
        QTest::mouseClick(calculate, Qt::LeftButton);
        QVERIFY(print->isEnabled());
        QCOMPARE(text("txtImpedance"), QStringLiteral("1,592.3"));
        QCOMPARE(text("txtDissipationFactor"), QStringLiteral("3.14%"));
        // Q = 1591.549 / 50 = 31.831. The reactance field still shows the rounded 1,591.5, which
        // would give 3183.00%, so this text also proves that the reactance is worked out anew from
        // f and C.
        QCOMPARE(text("txtMerit"), QStringLiteral("3183.10%"));
        QCOMPARE(text("txtResistance"), QStringLiteral("50.0"));

        // The toolbar's Print: the window's printout in the preview, its
        // entries, results and schematic values; the toolbar usable again after it.
        const qsizetype printMessages = folder.dialogs().shown.size();
        print->trigger();
        QCOMPARE(folder.dialogs().shown.size(), printMessages);
        QCOMPARE(openPreviews().size(), 1);
        closePreviews();
        // The preview had its own window, and the focus checks further down need this one to be
        // active again.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(w->findChild<QToolBar *>(QStringLiteral("Toolbar1"))->isEnabled());
        // A second printout is built straight from the window and run without a preview, so that
        // its controls and pages can be inspected.
        auto sheet = CapacitorPrintout(*w);
        QVERIFY(sheet->run());
        QCOMPARE(sheet->control(QStringLiteral("txtReactance")).text, QStringLiteral("1,591.5"));
        QCOMPARE(sheet->control(QStringLiteral("txtMerit")).text, QStringLiteral("3183.10%"));
        QCOMPARE(sheet->control(QStringLiteral("txtC")).text, QStringLiteral("0.100"));
        QCOMPARE(sheet->control(QStringLiteral("txtUnits")).text, QStringLiteral("microfarads"));
        QByteArray drawn;
        // The drawing is looked up by its control name on the first page. If it is not there,
        // drawn stays empty and the two checks on its text fail.
        for (const PlacedControl &placed : sheet->pages().front().controls)
            if (placed.control.name == QLatin1String("Image1"))
                drawn = placed.svg;
        const QString schematicText = QString::fromUtf8(drawn);
        QVERIFY(schematicText.contains(QStringLiteral("C = 0.100 \u00b5F")));
        QVERIFY(schematicText.contains(QStringLiteral("Z = 1,592.3 \u03a9")));

        // Q is never read: whatever stands there goes with the next run.
        field("txtMerit")->setText(QStringLiteral("12"));
        // These four are cleared so that only f, C and Xc remain, a set that does not give Q. With
        // the resistance left in, the run would write a new Q over the 12 and prove nothing.
        field("txtResistance")->clear();
        field("txtImpedance")->clear();
        field("txtDissipationFactor")->clear();
        field("txtPowerFactor")->clear();
        QTest::mouseClick(calculate, Qt::LeftButton);
        QCOMPARE(text("txtMerit"), QString());

        // A phase angle out of range: the message under the window's title, the
        // field emptied and focused, nothing else changed.
        field("txtPhaseAngle")->setFocus();
        QVERIFY(settle(field("txtPhaseAngle")));
        QTest::keyClicks(field("txtPhaseAngle"), QStringLiteral("2.9"));
        QTest::keyClick(field("txtPhaseAngle"), Qt::Key_Return);
        QCOMPARE(folder.dialogs().shown.size(), printMessages + 1);
        const MessageRequest angle = folder.dialogs().shown.last();
        QCOMPARE(angle.text, QStringLiteral("The Phase Angle must be in the range of 3.00 to 89.50 degrees"));
        QCOMPARE(angle.icon(), Msg::Information);
        QCOMPARE(angle.title, QStringLiteral("Capacitor Formulas"));
        QVERIFY(text("txtPhaseAngle").isEmpty());
        QTRY_VERIFY(field("txtPhaseAngle")->hasFocus());
        QCOMPARE(text("txtReactance"), QStringLiteral("1,591.5"));
        QCOMPARE(folder.dialogs().shown.size(), printMessages + 1);  // the move back is no second run

        // RESET empties the fields and keeps the unit; with txtC empty a unit
        // change does nothing, and CapacitorUnits keeps its value.
        units->setCurrentIndex(2);
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdReset")), Qt::LeftButton);
        for (const char *name : {"txtFrequency", "txtC", "txtReactance", "txtMerit", "txtPhaseAngle"})
            QVERIFY2(text(name).isEmpty(), name);
        QCOMPARE(units->currentText(), QStringLiteral("picofarads"));
        units->setCurrentIndex(0);
        QVERIFY(text("txtC").isEmpty());
        QCOMPARE(w->capacitorUnits(), 2);
        QTRY_VERIFY(field("txtFrequency")->hasFocus());

        // Xc above Z: the warning, the focus on the impedance, R left empty.
        field("txtReactance")->setFocus();
        QVERIFY(settle(field("txtReactance")));
        QTest::keyClicks(field("txtReactance"), QStringLiteral("200"));
        field("txtImpedance")->setFocus();
        QVERIFY(settle(field("txtImpedance")));
        QTest::keyClicks(field("txtImpedance"), QStringLiteral("100"));
        // Pressing Calculate leaves the field too: one run, one message.
        const qsizetype before = folder.dialogs().shown.size();
        QTest::mouseClick(calculate, Qt::LeftButton);
        QCOMPARE(folder.dialogs().shown.size(), before + 1);
        QCOMPARE(folder.dialogs().shown.last().text, QStringLiteral("The Impedance (Z) must be greater than the Capacitive Reactance (Xc)"));
        QTRY_VERIFY(field("txtImpedance")->hasFocus());
        QVERIFY(text("txtResistance").isEmpty());
        QCOMPARE(text("txtReactance"), QStringLiteral("200.0"));

        w->findChild<QAction *>(QStringLiteral("mnuReturn"))->trigger();
        // The menu was hidden while the calculator was open. Both last checks wait, since the
        // window may need some turns of the event loop to close and leave the list of loaded
        // windows.
        QTRY_VERIFY(menu->isVisible());
        QTRY_COMPARE(FormWindow::loadedWindows().size(), 1);
    }
};

// Supplies main() with the application object that the window test needs. The class is declared in
// a source file and uses Q_OBJECT, so its generated moc code has to be included after it.
QTEST_MAIN(tst_CapacitorFormulas)
#include "tst_CapacitorFormulas.moc"
