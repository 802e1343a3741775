// Standard values from the catalogue and the unit texts.
#include "calc/StandardValues.h"
#include "core/ControlDatabase.h"
#include "core/WorkingConnection.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace kv;
using namespace kv::test;

// The look-ups of resistors, capacitors and wattages read the catalogue through the working
// connection, which init opens anew for each test function and each data row. The text functions
// work from the number they are given.
class tst_StandardValues : public QObject
{
    Q_OBJECT

    ProgramFolder *m_folder = nullptr;

private slots:
    void init()
    {
        m_folder = new ProgramFolder;
        app().db.CurrentConnect = m_folder->connectString();
        QCOMPARE(rtnOpenConnection(), 0L);
    }

    // The pointer isn't reset, as init assigns a new folder before the next function or row uses
    // it.
    void cleanup() { delete m_folder; }

    void resistors_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("standard");
        QTest::addColumn<QString>("text");
        QTest::newRow("exact match") << 1000.0 << 1000.0 << "1.0 K Ohms";
        // 5000 is 300 away from 4700 and 100 from 5100.
        QTest::newRow("nearest of 4700 and 5100") << 5000.0 << 5100.0 << "5.1 K Ohms";
        // 4900 is 200 away from both 4700 and 5100.
        QTest::newRow("tie takes the lower") << 4900.0 << 4700.0 << "4.7 K Ohms";
        // With no part near enough the result is 0, not the value asked for; capacitors behave
        // differently, see their rows below.
        QTest::newRow("nothing within 10 percent") << 0.05 << 0.0 << "0.0 Ohms";
        QTest::newRow("below one ohm") << 0.47 << 0.47 << "0.47 Ohms";
        QTest::newRow("below one ohm, nearest") << 0.122 << 0.12 << "0.12 Ohms";
        // The 10 percent are taken from the value asked for: 0.095 reaches up to 0.1045, which
        // takes in the 0.1 part.
        QTest::newRow("lowest part") << 0.095 << 0.1 << "0.1 Ohms";
        // 0.09 reaches only 0.099, although the gap of 0.01 is 10 percent of the part itself. A
        // limit measured from the part would change this row.
        QTest::newRow("just beyond 10 percent of the lowest part") << 0.09 << 0.0 << "0.0 Ohms";
        QTest::newRow("below one ohm, rounded up") << 0.92 << 0.91 << "0.91 Ohms";
        QTest::newRow("below 10 ohms") << 4.6 << 4.7 << "4.7 Ohms";
        QTest::newRow("tens of ohms") << 48.0 << 47.0 << "47 Ohms";
        QTest::newRow("hundreds of kilohms") << 465000.0 << 470000.0 << "470 K Ohms";
        QTest::newRow("megohms") << 2150000.0 << 2200000.0 << "2.2 M Ohms";
        QTest::newRow("ten megohms") << 10000000.0 << 10000000.0 << "10 M Ohms";
        // Adding 10 percent would go beyond the largest double, about 1.8e308, so the search has
        // no usable upper bound and must end in "nothing found".
        QTest::newRow("too large to search") << 1.7e308 << 0.0 << "0.0 Ohms";
    }

    void resistors()
    {
        QFETCH(double, value);
        QFETCH(double, standard);
        QFETCH(QString, text);
        // Compared in single precision, so that a difference in the last digits of a double
        // doesn't fail the row.
        QCOMPARE(float(GetStandardResistor(value, false).toDouble()), float(standard));
        QCOMPARE(GetStandardResistor(value, true).toString(), text);
    }

    // A finer series' part keeps the figures it needs (three at most); a
    // computed value is written as before.
    void resistorTexts_data()
    {
        QTest::addColumn<double>("ohms");
        QTest::addColumn<QString>("text");
        // Three figures are kept because 4990 needs no more than three; compare 4987 below, which
        // needs four and falls back to one decimal, 5.0.
        QTest::newRow("E96 kilohms") << 4990.0 << "4.99 K Ohms";
        QTest::newRow("E96 tens of kilohms") << 10200.0 << "10.2 K Ohms";
        QTest::newRow("E96 hundreds of kilohms") << 102000.0 << "102 K Ohms";
        QTest::newRow("E96 megohms") << 1020000.0 << "1.02 M Ohms";
        QTest::newRow("E96 ohms") << 4.99 << "4.99 Ohms";
        QTest::newRow("E96 tens of ohms") << 49.9 << "49.9 Ohms";
        QTest::newRow("E192 below one ohm") << 0.499 << "0.499 Ohms";
        QTest::newRow("E24 as before") << 4700.0 << "4.7 K Ohms";
        QTest::newRow("E24 below one ohm as before") << 0.1 << "0.1 Ohms";
        QTest::newRow("computed, four figures") << 4987.0 << "5.0 K Ohms";
        // Four figures again, so the tenths are rounded away; 49.9 above keeps its decimal because
        // it has three.
        QTest::newRow("computed ohms") << 512.5 << "513 Ohms";
    }

    void resistorTexts()
    {
        QFETCH(double, ohms);
        QFETCH(QString, text);
        QCOMPARE(ResistorText(ohms), text);
    }

    void capacitors_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("standard");
        QTest::addColumn<QString>("text");
        // Values are in microfarads: 0.00047 is 470 pF. As the row names show, kind 1 asks for
        // electrolytic and kind 2 for ceramic capacitors.
        QTest::newRow("picofarads") << 0.00046 << 0 << 0.00047 << "470 pF";
        QTest::newRow("a catalogue value of a few picofarads is itself") << 0.0000012 << 2 << 0.0000012 << "1.2 pF";
        QTest::newRow("a few picofarads to the nearest") << 0.0000013 << 2 << 0.0000012 << "1.2 pF";
        QTest::newRow("below ten microfarads") << 0.5 << 0 << 0.47 << "0.47 MFD";
        QTest::newRow("ten and above") << 480.0 << 1 << 470.0 << "470 MFD";
        QTest::newRow("thousands grouped") << 4600.0 << 1 << 4700.0 << "4,700 MFD";
        // When nothing is near enough the capacitor look-up hands back the value it was given, so
        // a caller can't tell from the number alone that no part was found.
        QTest::newRow("nothing within 20 percent: the value itself") << 20000.0 << 0 << 20000.0 << "20,000 MFD";
        QTest::newRow("electrolytic for a 1 A bridge") << 750.0 << 1 << 680.0 << "680 MFD";
        QTest::newRow("electrolytic 15") << 15.0 << 1 << 15.0 << "15 MFD";
        QTest::newRow("electrolytic 6800") << 7000.0 << 1 << 6800.0 << "6,800 MFD";
        // The same rule within a kind: parts of other kinds don't count, so 100 pF comes back as
        // asked.
        QTest::newRow("no electrolytic that small") << 0.0001 << 1 << 0.0001 << "100 pF";
        QTest::newRow("ceramic") << 0.1 << 2 << 0.1 << "0.1 MFD";
        QTest::newRow("zero stays itself") << 0.0 << 0 << 0.0 << "0 pF";
    }

    void capacitors()
    {
        QFETCH(double, value);
        QFETCH(int, kind);
        QFETCH(double, standard);
        QFETCH(QString, text);
        QCOMPARE(float(GetStandardCapacitor(value, kind, false).toDouble()), float(standard));
        QCOMPARE(GetStandardCapacitor(value, kind, true).toString(), text);
    }

    void wattage()
    {
        // The next rating up, not the nearest: 0.3 is closer to 0.25, but a quarter-watt part
        // couldn't carry the load.
        QCOMPARE(GetStandardWattage(0.3, false).toDouble(), 0.5);
        QCOMPARE(GetStandardWattage(0.3, true).toString(), QStringLiteral("1/2 Watt"));
        // A load equal to a rating is met by that rating, without a step up.
        QCOMPARE(GetStandardWattage(0.25, true).toString(), QStringLiteral("1/4 Watt"));
        // Above the largest rating the result is a null variant, not 0, so callers have to test
        // for it.
        QVERIFY(GetStandardWattage(100, false).isNull());
    }

    void capacitorTexts_data()
    {
        QTest::addColumn<double>("microfarads");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole picofarads") << 0.00047 << "470 pF";
        QTest::newRow("one picofarad") << 0.000001 << "1 pF";
        // A picofarad text without decimals would merge neighbouring parts: 1.2 would read as 1
        // and 1.5 as 2.
        QTest::newRow("1.2 pF is not 1 pF") << 0.0000012 << "1.2 pF";
        QTest::newRow("1.5 pF is not 2 pF") << 0.0000015 << "1.5 pF";
        QTest::newRow("zero") << 0.0 << "0 pF";
        // 1500 pF is already written in microfarads, while 470 pF above is not.
        QTest::newRow("microfarads") << 0.0015 << "0.0015 MFD";
    }

    void capacitorTexts()
    {
        QFETCH(double, microfarads);
        QFETCH(QString, text);
        QCOMPARE(CapacitorText(microfarads), text);
    }

    void unitTexts_data()
    {
        QTest::addColumn<bool>("amps");
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("milliamps") << true << 0.0255f << "25.5 ma";
        QTest::newRow("amps") << true << 1.5f << "1.5 amps";
        // Just below one amp the text stays in milliamps with its one decimal, 999.9, and must not
        // round up to 1000.
        QTest::newRow("thousands of milliamps never") << true << 0.9999f << "999.9 ma";
        QTest::newRow("millivolts") << false << 0.5f << "500 mv";
        // Volts have two decimals throughout, unlike amps, where 1.5 stays 1.5.
        QTest::newRow("volts") << false << 12.0f << "12.00 Volts";
        QTest::newRow("kilovolts grouped") << false << 1200.0f << "1,200.00 Volts";
    }

    void unitTexts()
    {
        QFETCH(bool, amps);
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(amps ? FormatAmps(value) : FormatVolts(value), text);
    }
};

QTEST_MAIN(tst_StandardValues)
#include "tst_StandardValues.moc"
