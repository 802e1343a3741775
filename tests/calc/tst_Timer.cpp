// The 555 timer: the three calculation types with their limits, the search
// for catalogue parts, and the window driven from the main menu as a user
// would.
#include "calc/Timer.h"
#include "windows/frmTimer.h"
#include "app/MainMenu.h"
#include "SeedCatalogue.h"
#include "core/NumberFormat.h"
#include "forms/FieldState.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <cmath>

using namespace kv;
using namespace kv::test;

namespace {

// The limits of the Timers row in data/.
TimerRange seedRange()
{
    // Duty and tolerance are fractions here, though users type percentages: 0.5 stands for 50 %.
    // The resistances are in ohms.
    TimerRange range;
    range.rMin = 1000;
    range.rMax = 1000000;
    range.dutyMin = 0.5f;
    range.dutyMax = 0.99f;
    range.toleranceMin = 0.01f;
    range.toleranceMax = 0.5f;
    return range;
}

// The values of one E series decade row from 1000 ohms up to 1 megohm.
QVector<double> series(const QVector<double> &decade)
{
    // Three decades of the row and then 1 megohm, which would open a fourth: the twelve values of
    // E12 give 37 resistors, the 24 of E24 give 73.
    QVector<double> values;
    for (const double scale : {1000.0, 10000.0, 100000.0})
        for (const double d : decade)
            values << d * scale;
    values << 1000000.0;
    return values;
}

// Only resistors are filled in. The search takes C1 from the entry, so these tests need no
// capacitors in the catalogue.
MemoryCatalogue e12()
{
    MemoryCatalogue catalogue;
    catalogue.resistors = series({1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2});
    return catalogue;
}

MemoryCatalogue e24()
{
    MemoryCatalogue catalogue;
    catalogue.resistors = series({1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0,
                                  3.3, 3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1});
    return catalogue;
}

// Keeps the order in which the fields were written, so the expected texts fix that order along
// with the contents.
QString joined(const FieldValues &fields)
{
    QStringList out;
    for (const FieldValue &f : fields)
        out << f.field + QLatin1Char('=') + f.text;
    return out.join(QLatin1String("; "));
}

// Joins the message and the field that gets the focus, so one comparison covers both. An outcome
// without a message gives an empty text, which is how the rows mark success.
QString shown(const Outcome &outcome)
{
    return outcome.hasMessage() ? outcome.message() + QLatin1String(" @") + outcome.focusField() : QString();
}

// "-" is an empty entry.
QString word(const QStringList &words, int i)
{
    // An index past the end gives an empty text too. The dash is needed because the entries of a
    // row are separated by spaces and an empty one would be invisible.
    const QString w = words.value(i);
    return w == QLatin1String("-") ? QString() : w;
}

// Ends in the focus field because it is compared with what shown() returns, not with the bare
// message.
const char *const NoParts = "No Standard Value Components found for this circuit.\nRun the calculations again using a different "
                            "value for C1, or increase the specified results tolerance (the generated frequency may be well "
                            "outside your desired range). @cboCapacitors";

}  // namespace

// Most tests call SolveTimer directly with texts as a user would type them, a range and a
// catalogue held in memory, and compare the message or the fields written. Only window() opens the
// real form, to check what lies around the calculation: enabling, focus, the capacitor list and
// the drawing.
class tst_Timer : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests. The expected texts use a decimal point and grouping commas, so
    // the locale of the machine must not get through.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void types()
    {
        QStringList texts;
        QList<int> codes;
        for (const TimerCalculationType &t : TimerCalculationTypes()) {
            texts << t.text;
            codes << t.code;
        }
        QCOMPARE(texts, QStringList({"Caluclate circuit data from the component values", "Calculate component values from circuit data",
                                     "Calculate component values using standard values"}));
        // Codes start at 1 while the entries of the combo box start at 0: in window(), choose(1)
        // selects the type with code 2.
        QCOMPARE(codes, QList<int>({1, 2, 3}));
        QCOMPARE(TimerRangeCaption(0.5f, 0.99f), QStringLiteral("50%-99%"));
        QCOMPARE(TimerRangeCaption(0.01f, 0.5f), QStringLiteral("1%-50%"));
    }

    void limits()
    {
        // All six limits are needed. With one of them null, as below, or without the row
        // altogether, there is no range instead of one with a zero in it.
        const std::optional<TimerRange> range = TimerRangeOf(TimerLimits{1000, 1000000, 0.5, 0.99, 0.01, 0.5});
        QVERIFY(range);
        QCOMPARE(range->rMax, 1000000.0);
        QCOMPARE(range->dutyMax, 0.99f);
        QVERIFY(!TimerRangeOf(TimerLimits{1000, QVariant(), 0.5, 0.99, 0.01, 0.5}));
        QVERIFY(!TimerRangeOf(std::nullopt));
    }

    void fromComponents_data()
    {
        QTest::addColumn<QString>("entries");  // C1 (µF), R1, R2, RMin
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fields");

        // By the 555 formulas: high 0.693 × (1000 + 1000) × 5 µF = 0.00693 s, low 0.693 × 1000 × 5
        // µF = 0.00347 s, frequency 1.443 / (3000 × 5 µF), about 96.2 Hz, and duty 2000 / 3000 =
        // 66.67 %.
        QTest::newRow("sample data") << "5 1000 1000 1000" << ""
            << "txtTimeHigh=0.00693; txtTimeLow=0.00347; txtPeriod=0.01039; txtDuty=66.67%; txtHz=96.2001";
        // The minimum itself is allowed; the next row, a tenth of an ohm lower, is refused.
        QTest::newRow("R1 exactly RMin") << "0.1 1000 47000 1000" << ""
            << "txtTimeHigh=0.00333; txtTimeLow=0.00326; txtPeriod=0.00658; txtDuty=50.53%; txtHz=151.8949";
        QTest::newRow("R1 below RMin") << "0.1 999.9 47000 1000" << "R1 should be greater than 1,000. ohms @txtR1" << "";
        // The minimum is checked before the test for illegal values, so an R1 of 0 gets the
        // message about the minimum. Only with a minimum of 0, as in the next row, does the other
        // message show.
        QTest::newRow("R1 0, RMin above 0") << "5 0 1000 1000" << "R1 should be greater than 1,000. ohms @txtR1" << "";
        QTest::newRow("R1 0, RMin 0") << "5 0 1000 0" << "ERROR: Illegal value(s) for R1, R2 and/or C1 @txtR1" << "";
        // This message covers all three components, so the focus goes to R1 even when C1 is the
        // one that is 0 or empty.
        QTest::newRow("C1 0") << "0 1000 1000 1000" << "ERROR: Illegal value(s) for R1, R2 and/or C1 @txtR1" << "";
        QTest::newRow("C1 empty") << "- 1000 1000 1000" << "ERROR: Illegal value(s) for R1, R2 and/or C1 @txtR1" << "";
        // Quantities as engineers write them: 4k7 is 4700 ohms, 5u 5 microfarads.
        QTest::newRow("4k7 and 5u") << "5u 1k 4k7 1000" << ""
            << "txtTimeHigh=0.01975; txtTimeLow=0.01629; txtPeriod=0.03604; txtDuty=54.81%; txtHz=27.7500";
        // 5000 nF are 5 µF, so the results must equal those of the sample data.
        QTest::newRow("units written out") << "5000nF 1000Ohms 1kOhm 1000" << ""
            << "txtTimeHigh=0.00693; txtTimeLow=0.00347; txtPeriod=0.01039; txtDuty=66.67%; txtHz=96.2001";
        // A minus sign is read as part of the number; the value then fails the minimum and isn't
        // reported as unreadable.
        QTest::newRow("negative R1") << "5 -1000 1000 1000" << "R1 should be greater than 1,000. ohms @txtR1" << "";
        // A unit of another quantity makes the entry unreadable. The messages of this group name
        // the field at fault and put the focus there.
        QTest::newRow("volts for a resistor") << "5 1000 5V 1000" << "Please enter the Resistor R2 Value as a number @txtR2" << "";
        QTest::newRow("two points") << "5 1.000.0 1000 0" << "Please enter the Resistor R1 Value as a number @txtR1" << "";
        QTest::newRow("no digit") << "abc 1000 1000 0" << "Please enter the Capacitor C1 Value as a number @txtC1" << "";
        // A 1 with forty zeros is more than single precision holds, about 3.4e38, so the entry
        // itself is refused.
        QTest::newRow("beyond single precision") << "5 1000 1" + QString(40, QLatin1Char('0')) + " 0"
            << "The Resistor R2 Value is too large @txtR2" << "";
        // Here each entry still fits, being 1e38, but the product of R2 and C1, about 1e70 once C1
        // is in farads, does not. The check has to be on the results as well as on the entries.
        QTest::newRow("times beyond the range of numbers") << "1" + QString(38, QLatin1Char('0')) + " 1000 1" + QString(38, QLatin1Char('0')) + " 0"
            << "These values give results beyond the range of numbers @txtR1" << "";
    }

    void fromComponents()
    {
        QFETCH(QString, entries);
        QFETCH(QString, message);
        QFETCH(QString, fields);
        const QStringList words = entries.split(QLatin1Char(' '));
        TimerInput in;
        in.type = 1;
        in.c1Text = word(words, 0);
        in.r1Text = word(words, 1);
        in.r2Text = word(words, 2);
        in.range = seedRange();
        // Replaces the seed minimum, so a row can set it to 0 and reach the checks that come after
        // it.
        in.range.rMin = words.value(3).toDouble();
        // The catalogue is empty because this type works from the entries alone.
        const Outcome outcome = SolveTimer(in, MemoryCatalogue());
        QCOMPARE(shown(outcome), message);
        QCOMPARE(joined(outcome.written), fields);
        // Numbers are present exactly when there is no message: a refused calculation must leave
        // none behind.
        QCOMPARE(outcome.numbers.isEmpty(), outcome.hasMessage());
    }

    void fromCircuitData_data()
    {
        QTest::addColumn<QString>("entries");  // F, duty (%), R2
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fields");

        const QString dutyRange = QStringLiteral("A duty cycle between 50.00% and 99.00% must be specified @txtDuty");
        // R1 = R2 × (2D − 1) / (1 − D) = 1000 × 0.002 / 0.499 = 4.008, shown as "4.". C1 = 1.44 /
        // (1000 × 2004.008), which is 0.71856 µF. This type reckons with 1.44, whereas the
        // frequency of type 1 uses 1.443.
        QTest::newRow("sample data") << "1000 50.1 1000" << ""
            << "txtR1=4.; txtC1=0.71856; txtTimeHigh=0.00050; txtTimeLow=0.00050; txtPeriod=0.00100; txtDuty=50.10%";
        // R1 = 10000 × 0.2 / 0.4 = 5000, and C1 = 1.44 / (1000 × 25000) = 0.0576 µF. The window
        // test feeds these values back into type 1.
        QTest::newRow("1 kHz at 60 %") << "1000 60 10000" << ""
            << "txtR1=5,000.; txtC1=0.0576; txtTimeHigh=0.00060; txtTimeLow=0.00040; txtPeriod=0.00100; txtDuty=60.00%";
        // Both ends of the duty range are excluded, unlike those of the tolerance. At 50 % the
        // formula would give an R1 of 0.
        QTest::newRow("duty at the lower end") << "1000 50 1000" << dutyRange << "";
        QTest::newRow("duty at the upper end") << "1000 99 1000" << dutyRange << "";
        QTest::newRow("duty just inside the upper end") << "1000 98.9 1000" << ""
            << "txtR1=88,909.3; txtC1=0.01584; txtTimeHigh=0.00099; txtTimeLow=0.00001; txtPeriod=0.00100; txtDuty=98.90%";
        QTest::newRow("R2 below RMin") << "1000 60 999" << "R2 should be be a minimum of 1,000. ohms @txtR2" << "";
        // An empty entry counts as 0 and so fails the minimum; it isn't reported as "not a
        // number".
        QTest::newRow("R2 empty") << "1000 60 -" << "R2 should be be a minimum of 1,000. ohms @txtR2" << "";
        QTest::newRow("frequency 0") << "0 60 1000" << "The Output Frequency must be greater than 0 @txtHz" << "";
        // A unit without any digit is unreadable, which is a different message from that for a
        // frequency of 0.
        QTest::newRow("frequency no number") << "kHz 60 1000" << "Please enter the Output Frequency as a number @txtHz" << "";
    }

    void fromCircuitData()
    {
        QFETCH(QString, entries);
        QFETCH(QString, message);
        QFETCH(QString, fields);
        const QStringList words = entries.split(QLatin1Char(' '));
        TimerInput in;
        in.type = 2;
        in.hzText = word(words, 0);
        in.dutyText = word(words, 1);
        in.r2Text = word(words, 2);
        in.range = seedRange();
        const Outcome outcome = SolveTimer(in, MemoryCatalogue());
        QCOMPARE(shown(outcome), message);
        QCOMPARE(joined(outcome.written), fields);
    }

    void noType()
    {
        // The type is left unset and so are the entries; the missing type has to be reported
        // before any of them.
        TimerInput in;
        in.range = seedRange();
        QCOMPARE(shown(SolveTimer(in, MemoryCatalogue())),
                 QStringLiteral("A Calculation type must be specified before processing @cboCalculationType"));
    }

    void standardValues_data()
    {
        QTest::addColumn<bool>("denser");  // E24 instead of E12
        QTest::addColumn<QString>("entries");  // F, C1 (µF), tolerance (%), duty (%)
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fields");

        // For 1 kHz, 0.0015 µF and 51 % the formulas ask for an R1 of about 19,240 ohms. The
        // nearest E12 value, 18,000, is some 6 % away: out of reach at 5 %, within it at 10 % in
        // the next row.
        QTest::newRow("E12, 5 %: nothing found") << false << "1000 0.0015 5 51" << NoParts << "";
        // R1 + 2 × R2 = 958,000 ohms, and 1.443 / (958,000 × 0.0015 µF) = 1004.18 Hz, 0.42 % from
        // 1000. The duty shown is that of the parts found, 488,000 / 958,000 = 50.94 %, not the 51
        // % asked for.
        QTest::newRow("E12, 10 %: one row") << false << "1000 0.0015 10 51" << ""
            << "txtR1=18,000.; txtR2=470,000.; txtHz=1,004.1754; txtTolerance=0.42%; txtTimeHigh=0.00051; txtTimeLow=0.00049; "
               "txtPeriod=0.00100; txtDuty=50.94%";
        // The first row of this search is 18,000 with 430,000 ohms at 9.57 % (see searchRows).
        // 20,000 with 470,000 gives 960,000 ohms and 1002.08 Hz, only 0.21 % off, so that one is
        // written.
        QTest::newRow("E24, 10 %: the nearest row, not the first") << true << "1000 0.0015 10 51" << ""
            << "txtR1=20,000.; txtR2=470,000.; txtHz=1,002.0833; txtTolerance=0.21%; txtTimeHigh=0.00051; txtTimeLow=0.00049; "
               "txtPeriod=0.00100; txtDuty=51.04%";
        // Accepted: the search runs, and at 1 % nothing is near enough.
        QTest::newRow("tolerance at the lower end") << true << "1000 0.0015 1 51" << NoParts << "";
        // A wider tolerance lets in more rows but must not change the choice: the result is the
        // same as at 10 %.
        QTest::newRow("tolerance at the upper end") << false << "1000 0.0015 50 51" << ""
            << "txtR1=18,000.; txtR2=470,000.; txtHz=1,004.1754; txtTolerance=0.42%; txtTimeHigh=0.00051; txtTimeLow=0.00049; "
               "txtPeriod=0.00100; txtDuty=50.94%";
        const QString tolerance = QStringLiteral("The Tolerance percentage must be between 1.00% and 50.00% @txtTolerance");
        // 0.99 and 50.01 lie just outside a range whose ends, 1 and 50, are accepted above.
        QTest::newRow("tolerance below the range") << false << "1000 0.0015 0.99 51" << tolerance << "";
        QTest::newRow("tolerance above the range") << false << "1000 0.0015 50.01 51" << tolerance << "";
        QTest::newRow("duty at the lower end") << false << "1000 0.0015 10 50"
            << "A duty cycle between 50.00% and 99.00% must be specified @txtDuty" << "";
        // The limits follow from the frequency and the resistor range: 1.443 / (1000 Hz ×
        // 1,000,000 ohms) is 0.001443 µF, and with 1,000 ohms it is 1.443 µF.
        const QString capacitor = QStringLiteral("The Capacitor must be in the range of 0.001443 and 1.443 @cboCapacitors");
        QTest::newRow("capacitor below the range") << false << "1000 0.001 10 51" << capacitor << "";
        QTest::newRow("capacitor above the range") << false << "1000 1.5 10 51" << capacitor << "";
        // The frequency has to be checked before the capacitor, since the capacitor's limits are
        // found by dividing by it.
        QTest::newRow("no frequency") << false << "- 0.0015 10 51" << "The Output Frequency must be greater than 0 @txtHz" << "";
    }

    void standardValues()
    {
        QFETCH(bool, denser);
        QFETCH(QString, entries);
        QFETCH(QString, message);
        QFETCH(QString, fields);
        const QStringList words = entries.split(QLatin1Char(' '));
        TimerInput in;
        in.type = 3;
        in.hzText = word(words, 0);
        in.c1Text = word(words, 1);
        in.toleranceText = word(words, 2);
        in.dutyText = word(words, 3);
        in.range = seedRange();
        const Outcome outcome = SolveTimer(in, denser ? e24() : e12());
        QCOMPARE(shown(outcome), message);
        QCOMPARE(joined(outcome.written), fields);
        // Finding nothing is a valid answer and is shown as information; a refused entry is shown
        // as a warning.
        if (message == QLatin1String(NoParts))
            QCOMPARE(outcome.messages.first().style, int(Msg::Information));
        else if (outcome.hasMessage())
            QCOMPARE(outcome.messages.first().style, int(Msg::Exclamation));
    }

    // The E24 search: every row in order, R1 ascending and the chain of R2
    // matches running on to the end of the catalogue.
    void searchRows()
    {
        // The search takes its resistors in single precision, so the catalogue values are
        // converted first.
        QVector<float> resistors;
        for (const double r : e24().resistors)
            resistors << float(r);
        // Called below SolveTimer, so the units are the internal ones: C1 in farads, tolerance and
        // duty as fractions.
        const TimerSearch search = FindStandardTimerParts(1000, 0.0015f / 1e6f, 0.1f, 0.51f, resistors);
        QVERIFY(!search.overflow);
        QCOMPARE(search.rows.size(), 19);
        QCOMPARE(search.rows.first().r1, 18000.0f);
        QCOMPARE(search.rows.first().r2, 430000.0f);
        // 18,000 + 2 × 430,000 = 878,000 ohms gives 1095.67 Hz, 9.57 % above the 1000 asked for.
        QCOMPARE(FormatNumber(search.rows.first().deviation, QStringLiteral("#0.00%")), QStringLiteral("9.57%"));
        QCOMPARE(search.rows.last().r2, 1000000.0f);
        // With R2 at 1 megohm the frequency drops to about 476 Hz, more than 50 % off although the
        // tolerance is 10 %. The rows are therefore candidates only, and a caller has to pick by
        // deviation.
        QVERIFY(search.rows.last().deviation > 0.5f);
        for (qsizetype i = 1; i < search.rows.size(); ++i)
            QVERIFY(search.rows[i - 1].r1 < search.rows[i].r1
                    || (search.rows[i - 1].r1 == search.rows[i].r1 && search.rows[i - 1].r2 < search.rows[i].r2));
    }

    // A capacitor exactly at either end of its range is accepted, one step of
    // single precision outside is not.
    void capacitorAtTheEnds()
    {
        // The limits in microfarads, computed in double precision: 0.001443 and 1.443 at 1 kHz.
        const double cMin = 1.443 / (1000 * 1000000.0) * 1e6;
        const double cMax = 1.443 / (1000 * 1000.0) * 1e6;
        float low = float(cMin);
        // Conversion to float may round to just below the limit. One step up then gives the
        // smallest float that is still inside; the upper end is treated the same way in the other
        // direction.
        if (double(low) < cMin)
            low = std::nextafter(low, 1.0f);
        float high = float(cMax);
        if (double(high) > cMax)
            high = std::nextafter(high, 0.0f);
        // Looks only at the start of the message, because an accepted capacitor may still end in
        // "no parts found", and that counts as accepted here.
        const auto refused = [](float microfarads) {
            TimerInput in;
            in.type = 3;
            in.hzText = QStringLiteral("1000");
            // Twelve decimals are needed: near 0.001443 neighbouring floats are about 1.2e-10
            // apart, and a shorter text would make them the same entry.
            in.c1Text = QString::number(microfarads, 'f', 12);
            in.toleranceText = QStringLiteral("10");
            in.dutyText = QStringLiteral("51");
            in.range = seedRange();
            return SolveTimer(in, e12()).message().startsWith(QLatin1String("The Capacitor must be in the range"));
        };
        QVERIFY(!refused(low));
        QVERIFY(!refused(high));
        QVERIFY(refused(std::nextafter(low, 0.0f)));
        QVERIFY(refused(std::nextafter(high, 2.0f)));
    }

    // More rows than the table holds, or more catalogue resistors than the
    // search takes, are refused, never cut short silently.
    void overflow()
    {
        // Exactly 200 resistors, each 1 % above the last, from 1,000 to about 7,244 ohms. That is
        // as many as the search takes, so the first refusal comes from the number of rows.
        MemoryCatalogue dense;
        for (int i = 0; i < 200; ++i)
            dense.resistors << std::round(1000.0 * std::pow(1.01, i));
        TimerInput in;
        in.type = 3;
        in.hzText = QStringLiteral("1000");
        // At 1 kHz this gives R1 + 2 × R2 = 10,000 ohms, and at 60 % duty R1 = 2,000 and R2 =
        // 4,000. Both lie well inside the dense catalogue, where a tolerance of 50 % lets in far
        // more than 200 pairs.
        in.c1Text = QStringLiteral("0.1443");
        in.toleranceText = QStringLiteral("50");
        in.dutyText = QStringLiteral("60");
        in.range = seedRange();
        const Outcome outcome = SolveTimer(in, dense);
        QCOMPARE(shown(outcome), QStringLiteral("More than 200 combinations were found for this circuit: reduce the tolerance or "
                                                "choose another value for C1 @txtTolerance"));
        // The 201st resistor between 1,000 ohms and 1 megohm: now the size of the catalogue is
        // reported, and no longer the number of rows.
        dense.resistors << 200000.0;
        QCOMPARE(shown(SolveTimer(in, dense)),
                 QStringLiteral("The catalogue holds more than 200 resistors between 1,000. and 1,000,000. ohms @txtHz"));
    }

    void capacitorChoices()
    {
        const MemoryCatalogue seed = seedCatalogue();
        QVERIFY(TimerCapacitorChoices(QStringLiteral("5"), seedRange(), seed).isEmpty());
        // An entry that is no number, or 0 as below, gives an empty list and no error.
        QVERIFY(TimerCapacitorChoices(QStringLiteral("abc"), seedRange(), seed).isEmpty());
        QVERIFY(TimerCapacitorChoices(QStringLiteral("0"), seedRange(), seed).isEmpty());
        const QVector<double> choices = TimerCapacitorChoices(QStringLiteral("1000"), seedRange(), seed);
        QVERIFY(!choices.isEmpty());
        // The order matters to the window, which shows the list as it comes: its first entry at 1
        // kHz is expected to be 0.0015.
        QVERIFY(std::is_sorted(choices.begin(), choices.end()));
        QVERIFY(choices.first() >= 0.001443 && choices.last() <= 1.443);
        QVERIFY(choices.contains(0.0015));
        QCOMPARE(TimerCapacitorText(0.0015), QStringLiteral("0.0015"));
        // Written out in decimals; an ordinary number format would turn so small a value into
        // 1.5e-05.
        QCOMPARE(TimerCapacitorText(0.000015), QStringLiteral("0.000015"));
    }

    void decimalComma()
    {
        // Under this locale the comma is the decimal sign both for reading "50,1" and for writing
        // the results.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TimerInput in;
        in.type = 2;
        in.hzText = QStringLiteral("1000");
        in.dutyText = QStringLiteral("50,1");
        in.r2Text = QStringLiteral("1000");
        in.range = seedRange();
        const Outcome outcome = SolveTimer(in, MemoryCatalogue());
        // Restored before the comparisons, because a failing QCOMPARE leaves the function at once
        // and the tests after it would run with the German locale.
        QLocale::setDefault(QLocale::c());
        // The sample data of fromCircuitData once more: R1 is written first and the duty last.
        QCOMPARE(outcome.written.first().text, QStringLiteral("4,"));
        QCOMPARE(outcome.written.last().text, QStringLiteral("50,10%"));
    }

    void schematicValues()
    {
        TimerInput in;
        in.type = 1;
        in.c1Text = QStringLiteral("5");
        in.r1Text = QStringLiteral("1000");
        in.r2Text = QStringLiteral("1000");
        in.range = seedRange();
        // R1 and C1 appear as typed, without grouping, with their units added; the frequency and
        // the times come from the calculation.
        const QMap<QString, QString> values = TimerSchematicValues(SolveTimer(in, MemoryCatalogue()));
        QCOMPARE(values.value(QStringLiteral("R1")), QStringLiteral("1000 \u03a9"));
        QCOMPARE(values.value(QStringLiteral("C1")), QStringLiteral("5 \u00b5F"));
        QCOMPARE(values.value(QStringLiteral("F")), QStringLiteral("96.2001 Hz"));
        QCOMPARE(values.value(QStringLiteral("HIGH")), QStringLiteral("0.00693 s"));
        // Without R1 the calculation is refused, and a refused outcome must give no values at all,
        // not a drawing with some of them.
        in.r1Text.clear();
        QVERIFY(TimerSchematicValues(SolveTimer(in, MemoryCatalogue())).isEmpty());
    }

    // A 1 kHz astable at 60 % duty designed by each type from the main menu.
    void window()
    {
        ProgramFolder folder;
        MainMenu *menu = folder.startToMainMenu();
        // Focus and key events only reach an active window, so the test waits here and again once
        // the timer window is up.
        QVERIFY(QTest::qWaitForWindowActive(menu));
        QTest::mouseClick(menu->findChild<QWidget *>(QStringLiteral("cmdExecute_5")), Qt::LeftButton);
        // The window just opened is the last in the list. The cast gives null if the button opened
        // another one, which the next line catches.
        auto *w = qobject_cast<frmTimer *>(FormWindow::loadedWindows().last());
        QVERIFY(w);
        QVERIFY(!menu->isVisible());
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));

        const auto edit = [w](const char *name) { return w->findChild<QLineEdit *>(QLatin1String(name)); };
        const auto text = [&](const char *name) { return edit(name)->text(); };
        // Setting the focus first also takes it from the field before, so whatever the window does
        // on leaving a field happens as it would for a user. Clearing is needed because fields may
        // still hold earlier results.
        const auto type = [&](const char *name, const char *typed) {
            edit(name)->setFocus();
            edit(name)->clear();
            QTest::keyClicks(edit(name), QLatin1String(typed));
        };
        auto *types = w->findChild<QComboBox *>(QStringLiteral("cboCalculationType"));
        auto *capacitors = w->findChild<QComboBox *>(QStringLiteral("cboCapacitors"));
        auto *calculate = w->findChild<QPushButton *>(QStringLiteral("cmdCalculate"));
        // Setting the index from code doesn't emit activated, which Qt keeps for choices made by
        // the user, so the signal is sent by hand.
        const auto choose = [&](int index) {
            types->setCurrentIndex(index);
            emit types->activated(index);
        };
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lblDuty"))->text(), QStringLiteral("50%-99%"));
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lblTolerance"))->text(), QStringLiteral("1%-50%"));
        QCOMPARE(types->count(), 3);
        QVERIFY(!calculate->isEnabled());
        // Typing several letters chooses the type they begin, as a click would.
        types->setFocus();
        // The final "u" decides: the second type also begins with "Calculate component values" but
        // goes on with "from".
        QTest::keyClicks(types, QStringLiteral("Calculate component values u"));
        QCOMPARE(types->currentIndex(), 2);
        QVERIFY(calculate->isEnabled());
        // The sample box, which has no status text of its own, shows the default one.
        edit("txtHz")->setFocus();
        // Polls until the text arrives, since the status line need not change in the same instant
        // as the focus.
        QTRY_COMPARE(statusText(w), QStringLiteral("Frequency of Waveform"));
        w->findChild<QCheckBox *>(QStringLiteral("chkSample"))->setFocus();
        QTRY_COMPARE(statusText(w), app().form.DefaultStatusText);
        // The drawing without any values, kept to show later that a calculation changes it.
        const QImage empty = w->findChild<QLabel *>(QStringLiteral("imgSchematic"))->pixmap().toImage();

        // Type 2: components from circuit data.
        choose(1);
        QVERIFY(calculate->isEnabled());
        // Nothing typed: the first required entry of this type is named.
        QTest::mouseClick(calculate, Qt::LeftButton);
        QCOMPARE(folder.dialogs().shown.size(), 1);
        QCOMPARE(folder.dialogs().shown.last().text, QStringLiteral("Output Frequency is a required field"));
        // Emptied so that the counts below start from zero again.
        folder.dialogs().shown.clear();
        // What a type works out is read-only and what it needs is open: type 2 finds R1 from an R2
        // that the user enters.
        QVERIFY(edit("txtR1")->isReadOnly());
        QVERIFY(!edit("txtR2")->isReadOnly());
        type("txtHz", "1000");
        type("txtDuty", "60");
        type("txtR2", "10000");
        QTest::mouseClick(calculate, Qt::LeftButton);
        QCOMPARE(folder.dialogs().shown.size(), 0);
        QCOMPARE(text("txtR1"), QStringLiteral("5,000."));
        QCOMPARE(text("txtC1"), QStringLiteral("0.0576"));
        QCOMPARE(text("txtDuty"), QStringLiteral("60.00%"));
        QVERIFY(w->findChild<QLabel *>(QStringLiteral("imgSchematic"))->pixmap().toImage() != empty);

        // Type 1: circuit data from the components just found; the type change empties every field.
        choose(0);
        QVERIFY(text("txtR1").isEmpty());
        QVERIFY(edit("txtHz")->isReadOnly());
        // What this type works out looks like the other results, not like a disabled box.
        for (const char *result : {"txtHz", "txtDuty", "txtTolerance"})
            QCOMPARE(BackColor(edit(result)), BackColor(edit("txtTimeHigh")));
        QCOMPARE(BackColor(edit("txtTimeHigh")), ResultBackColor());
        type("txtC1", "0.0576");
        type("txtR1", "5000");
        type("txtR2", "10000");
        QTest::mouseClick(calculate, Qt::LeftButton);
        QCOMPARE(folder.dialogs().shown.size(), 0);
        // Not 1,000 although the parts were designed for it: type 2 found C1 with 1.44, type 1
        // uses 1.443, and 1.443 / (25,000 × 0.0576 µF) is about 1,002.08.
        QCOMPARE(text("txtHz"), QStringLiteral("1,002.0843"));
        QCOMPARE(text("txtDuty"), QStringLiteral("60.00%"));
        // R1 below the range: the message, the focus on R1.
        type("txtR1", "999");
        QTest::mouseClick(calculate, Qt::LeftButton);
        // This message isn't cleared, so from here to the end a count of 1 means that no further
        // message has come up.
        QCOMPARE(folder.dialogs().shown.size(), 1);
        QCOMPARE(folder.dialogs().shown.last().text, QStringLiteral("R1 should be greater than 1,000. ohms"));
        QTRY_VERIFY(edit("txtR1")->hasFocus());

        // Type 3: catalogue parts; leaving the frequency fills the capacitor list.
        choose(2);
        QVERIFY(capacitors->isVisibleTo(w));
        // The list takes the place of the C1 box, but the hidden box still receives the chosen
        // value, as the check on txtC1 below shows.
        QVERIFY(!edit("txtC1")->isVisibleTo(w));
        type("txtHz", "1000");
        // Moving the focus away is what fills the list; typing the frequency alone isn't relied
        // on.
        edit("txtDuty")->setFocus();
        QTRY_VERIFY(capacitors->count() > 0);
        QCOMPARE(capacitors->itemText(0), QStringLiteral("0.0015"));
        const int chosen = capacitors->findText(QStringLiteral("0.056"));
        QVERIFY(chosen >= 0);
        capacitors->setCurrentIndex(chosen);
        // The choice must be signalled as the user's own, or the window wouldn't be told to copy
        // it to C1.
        emit capacitors->activated(chosen);
        QCOMPARE(text("txtC1"), QStringLiteral("0.056"));
        type("txtTolerance", "5");
        type("txtDuty", "60");
        QTest::mouseClick(calculate, Qt::LeftButton);
        QCOMPARE(folder.dialogs().shown.size(), 1);
        QVERIFY(!text("txtR1").isEmpty());
        QVERIFY(!text("txtR2").isEmpty());
        // The parts depend on the catalogue, so only the neighbourhood is checked: a little above
        // 1,000 Hz or somewhat below it.
        QVERIFY(text("txtHz").startsWith(QLatin1String("1,0")) || text("txtHz").startsWith(QLatin1String("9")));
        QVERIFY(!text("txtPeriod").isEmpty());
        // Calculate again on the window's own results searches for what was asked again.
        const QString r1 = text("txtR1"), hz = text("txtHz"), tolerance = text("txtTolerance");
        // The fields now hold results, among them the tolerance reached and the frequency of the
        // parts found. Taken as entries they could be refused or shift the search, so the window
        // has to go back to what the user asked for.
        QTest::mouseClick(calculate, Qt::LeftButton);
        QCOMPARE(folder.dialogs().shown.size(), 1);  // no refusal of the tolerance it wrote
        QCOMPARE(text("txtR1"), r1);
        QCOMPARE(text("txtHz"), hz);
        QCOMPARE(text("txtTolerance"), tolerance);

        // The sample of type 3 picks the 0.0015 MFD capacitor from the list.
        choose(2);
        // Ticking the box fills in the entries, including the choice in the capacitor list,
        // without any typing.
        w->findChild<QCheckBox *>(QStringLiteral("chkSample"))->setChecked(true);
        QCOMPARE(capacitors->currentText(), QStringLiteral("0.0015"));
        QCOMPARE(text("txtTolerance"), QStringLiteral("5"));
        QTest::mouseClick(calculate, Qt::LeftButton);
        QCOMPARE(folder.dialogs().shown.size(), 1);
        // The same parts as in the E24 row of standardValues, here found in the program's own
        // catalogue.
        QCOMPARE(text("txtR1"), QStringLiteral("20,000."));
        QCOMPARE(text("txtR2"), QStringLiteral("470,000."));
        // 0.21 % is the deviation reached, written over the 5 that the sample had entered; as an
        // entry it would lie below the minimum of 1 %.
        QCOMPARE(text("txtTolerance"), QStringLiteral("0.21%"));
    }
};

// Widgets need a QApplication, which this macro creates when the test is built with the widgets
// module.
QTEST_MAIN(tst_Timer)
#include "tst_Timer.moc"
