// The catalogue interface: the in-memory catalogue the solver tests use gives
// the same standard parts as the catalogue over the working connection, and
// the typed rows read from the database carry the figures of their tables.
#include "calc/Catalogue.h"
#include "calc/LedResistor.h"
#include "calc/StandardValues.h"
#include "core/DataAccess.h"
#include "core/NumberFormat.h"
#include "core/WorkingConnection.h"
#include "platform/Clock.h"
#include "SeedCatalogue.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QProcess>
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
        setClock({});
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

    // The catalogue kept in memory answers exactly as the database's queries
    // do: across the whole range, at the edges of every search window (each
    // catalogue value at -10 %/+10 % and -20 %/+20 %), and after a change.
    void memoryAnswersAsTheDatabase()
    {
        QVector<double> values;
        for (double v = 1e-7; v < 3e7; v *= 1.0137)
            values << v;
        Recordset rs = WorkingDatabase().openRecordset(QStringLiteral("SELECT Value FROM Resistors UNION SELECT Value FROM Capacitors "
                                                                      "UNION SELECT Value FROM Wattage"));
        for (; !rs.eof(); rs.moveNext()) {
            const double v = rs.field(0).toDouble();
            for (const double edge : {v, v / 0.9, v / 1.1, v / 0.8, v / 1.2, v / 0.9 * (1 + 1e-9), v / 1.1 * (1 - 1e-9)})
                values << edge;
        }
        values << 0.0 << -5.0 << qInf() << qQNaN();
        const auto same = [&values] {
            const DbCatalogue memory;
            for (const double v : values) {
                QCOMPARE(memory.standardResistor(v, true), GetStandardResistor(v, true));
                QCOMPARE(memory.standardResistor(v, false).toDouble(), GetStandardResistor(v, false).toDouble());
                for (int kind = 0; kind <= 4; ++kind)
                    QCOMPARE(memory.standardCapacitor(v, kind, false).toDouble(), GetStandardCapacitor(v, kind, false).toDouble());
                if (std::isfinite(v)) {
                    QCOMPARE(memory.standardWattage(v, true), GetStandardWattage(v, true));
                    QCOMPARE(memory.standardWattage(v, false), GetStandardWattage(v, false));
                }
            }
        };
        same();
        // A change through another connection shows at once.
        m_folder->open()->executeNative(QStringLiteral("INSERT INTO Resistors (ID, Value) VALUES (99999, 4990)"));
        QCOMPARE(DbCatalogue().standardResistor(4990, false).toDouble(), 4990.0);
        same();
        // And one through the working connection itself.
        WorkingDatabase().executeNative(QStringLiteral("DELETE FROM Resistors WHERE Value = 4990"));
        QCOMPARE(DbCatalogue().standardResistor(4990, false).toDouble(), 5100.0);
    }

    // A change another process makes shows at the next look-up, whether the
    // file had been written just before or long ago.
    void changeByAnotherProcess_data()
    {
        QTest::addColumn<int>("ageSeconds");
        QTest::newRow("written long ago") << 3600;
        QTest::newRow("written just now") << 0;
    }

    void changeByAnotherProcess()
    {
        QFETCH(int, ageSeconds);
        {
            QFile file(m_folder->databaseFile());
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
        }
        QCOMPARE(DbCatalogue().standardResistor(4990, false).toDouble(), 5100.0);
        QProcess writer;
        writer.start(QStringLiteral(KV_SQL_WRITER), {m_folder->databaseFile(), m_folder->password(),
                                                    QStringLiteral("INSERT INTO Resistors (ID, Value) VALUES (9999, 4990)")});
        QVERIFY(writer.waitForFinished(60000));
        QVERIFY2(writer.exitCode() == 0, writer.readAllStandardError().constData());
        QCOMPARE(DbCatalogue().standardResistor(4990, false).toDouble(), 4990.0);
    }

    // On the shared database the tables are kept in memory too: a change made
    // through the working connection shows at once, another user's within a
    // second (the catalogue version is asked at most once a second).
    void serverTablesInMemory()
    {
        KV_REQUIRE_MARIADB();
        ServerDatabase server;
        app().db.CurrentConnect = server.connectString();
        QCOMPARE(rtnOpenConnection(), 0L);
        QDateTime now = QDateTime::currentDateTime();
        setClock([&now] { return now; });
        const auto resistor = [] { return DbCatalogue().standardResistor(4990, false).toDouble(); };
        QCOMPARE(resistor(), 5100.0);

        server.open()->executeNative(QStringLiteral("INSERT INTO Resistors (ID, Value) VALUES (9999, 4990)"));
        QCOMPARE(resistor(), 5100.0);  // from memory
        now = now.addMSecs(1000);
        QCOMPARE(resistor(), 4990.0);

        WorkingDatabase().executeNative(QStringLiteral("DELETE FROM Resistors WHERE Value = 4990"));
        QCOMPARE(resistor(), 5100.0);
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
