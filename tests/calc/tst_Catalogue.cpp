// The catalogue interface: the in-memory catalogue the solver tests use gives
// the same standard parts as the catalogue over the working connection, and
// the typed rows read from the database carry the figures of their tables.
#include "calc/Catalogue.h"
#include "calc/LedResistor.h"
#include "core/NumberFormat.h"
#include "core/WorkingConnection.h"
#include "SeedCatalogue.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace kv;
using namespace kv::test;


class tst_Catalogue : public QObject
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

    void cleanup()
    {
        delete m_folder;
        m_folder = nullptr;
    }

    void sameStandardParts_data()
    {
        QTest::addColumn<double>("value");
        for (const double v : {0.05, 0.12, 0.47, 1.0, 4.3, 193.3, 500.0, 5000.0, 15.123456789, 750.0, 0.26, 0.0265, 3.0, 2150000.0, 1e300})
            QTest::addRow("%g", v) << v;
    }

    // Both catalogues give the same nearest resistor, capacitor of each kind and rating.
    void sameStandardParts()
    {
        QFETCH(double, value);
        const MemoryCatalogue memory = seedCatalogue();
        const DbCatalogue db;
        QCOMPARE(memory.standardResistor(value, true), db.standardResistor(value, true));
        QCOMPARE(memory.standardResistor(value, false).toDouble(), db.standardResistor(value, false).toDouble());
        for (int kind = 0; kind <= 3; ++kind)
            QCOMPARE(memory.standardCapacitor(value, kind, true), db.standardCapacitor(value, kind, true));
        QCOMPARE(memory.standardWattage(value, true).toString(), db.standardWattage(value, true).toString());
    }

    void rowsFromTheDatabase()
    {
        const DbCatalogue db;
        const std::optional<LedRecord> led = db.led(12);
        QVERIFY(led);
        QCOMPARE(led->volts.toDouble(), 2.0);
        QCOMPARE(led->amps.toDouble(), 0.02);
        QVERIFY(!db.led(99));
        const std::optional<ArrangementRow> bridge = db.arrangement(3);
        QVERIFY(bridge);
        QCOMPARE(bridge->diodeCount.toInt(), 4);
        QVERIFY(!db.arrangement(999));
        const std::optional<RegulatorRow> regulator = db.regulator(18);
        QVERIFY(regulator);
        QVERIFY(regulator->adjustable());
        const std::optional<TimerLimits> timers = db.timerLimits();
        QVERIFY(timers);
        QCOMPARE(timers->RMin.toDouble(), 1000.0);
        QCOMPARE(timers->RMax.toDouble(), 1000000.0);
    }

    // The timer limits are the row with ID 1, whatever other rows there are.
    void timerLimitsAreRowOne()
    {
        m_folder->open()->executeNative(QStringLiteral("INSERT INTO Timers (ID, RMin, RMax, DutyMin, DutyMax, ToleranceMin, ToleranceMax) "
                                                       "VALUES (0, 5000, 10000, 0.6, 0.9, 0.02, 0.4)"));
        std::optional<TimerLimits> timers = DbCatalogue().timerLimits();
        QVERIFY(timers);
        QCOMPARE(timers->RMin.toDouble(), 1000.0);
        m_folder->open()->executeNative(QStringLiteral("DELETE FROM Timers WHERE ID = 1"));
        QVERIFY(!DbCatalogue().timerLimits());
    }

    // The LED solver on the catalogue held in memory gives the worked example.
    void ledSolverInMemory()
    {
        LedInput in;
        in.ledSelected = true;
        in.supply = QStringLiteral("12");
        in.volts = 2.0;
        in.amps = 0.02;
        in.showStandard = true;
        const Outcome result = SolveLedResistor(in, seedCatalogue());
        QCOMPARE(result.written.size(), 3);
        QCOMPARE(result.written[1].text, QStringLiteral("510 Ohms"));
        QCOMPARE(result.written[2].text, QStringLiteral("1/2 Watt"));
        QVERIFY(!result.stopped);
    }
};

QTEST_MAIN(tst_Catalogue)
#include "tst_Catalogue.moc"
