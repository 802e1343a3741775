// Keeping the catalogue's parts: the rules a row must keep, changes that reach
// the calculators, and two users changing one row (on a file and on MariaDB).
#include "calc/Catalogue.h"
#include "calc/PartsTables.h"
#include "core/WorkingConnection.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace kv;
using namespace kv::test;

// Checks that bad rows are refused, that edits show in what DbCatalogue answers, and that an
// outdated copy cannot overwrite a row. Rows are written as short strings, turned into PartsRow
// values and handed to the functions that check, add, change, remove and restore parts. The first
// two tests work on the working database, which is opened on a new ProgramFolder before each data
// row; the conflict test opens two connections of its own. A change needs both the row as last
// read and the row wanted.
Q_DECLARE_METATYPE(kv::PartsTable)

namespace {

// "Value=4990;Description=x" as a row; "~" is Null.
PartsRow rowOf(const QString &fields, qint64 id = 0)
{
    PartsRow row;
    row.id = id;
    for (const QString &pair : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Null becomes an invalid QVariant, while other values stay text, even numbers:
        // "Value=4990" stores the string "4990", and "Value=" an empty one. A column that is not
        // named is absent from the row.
        const QString value = pair.section(QLatin1Char('='), 1);
        row.values.insert(pair.section(QLatin1Char('='), 0, 0), value == QLatin1String("~") ? QVariant() : QVariant(value));
    }
    return row;
}

// Reads the whole table and searches it, so the caller gets the row as stored now. An id that is
// not there gives a default row and no error.
PartsRow rowWithId(Connection &db, PartsTable table, qint64 id)
{
    for (const PartsRow &row : ReadParts(db, table))
        if (row.id == id)
            return row;
    return {};
}

}  // namespace

class tst_PartsTables : public QObject
{
    Q_OBJECT

    ProgramFolder *m_folder = nullptr;

private slots:
    // Runs before each test function and data row. The connect string must be set before
    // rtnOpenConnection, which is expected to return 0. The new folder keeps tests apart: two of
    // them add a resistor of 4990, and in a shared catalogue the later one would be refused as a
    // duplicate.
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

    // The rules the calculators rely on, each refused with the field named.
    void rules_data()
    {
        QTest::addColumn<PartsTable>("table");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("column");   // empty: the row is kept
        QTest::addColumn<QString>("message");
        const auto t = PartsTable::Timers;
        // Acceptable limits shared by the timer rows that test the duty cycle, so a refusal there
        // can only come from the duty figures added to them.
        const QString timer = QStringLiteral("RMin=1000;RMax=1000000;ToleranceMin=0.01;ToleranceMax=0.5;");
        QTest::newRow("resistor of E96") << PartsTable::Resistors << "Value=4990" << "" << "";
        QTest::newRow("resistor of zero") << PartsTable::Resistors << "Value=0" << "Value" << "The Resistance must be above zero.";
        QTest::newRow("negative resistor") << PartsTable::Resistors << "Value=-10" << "Value" << "The Resistance must be above zero.";
        QTest::newRow("resistor there already") << PartsTable::Resistors << "Value=4700" << "Value" << "The catalogue holds a resistor of 4.7 K Ohms already.";
        QTest::newRow("resistor missing") << PartsTable::Resistors << "Value=~" << "Value" << "Please enter the Resistance.";
        QTest::newRow("resistor not a number") << PartsTable::Resistors << "Value=lots" << "Value" << "The Resistance must be a number.";
        QTest::newRow("capacitor there already") << PartsTable::Capacitors << "Value=4.7;Ceramic=1" << "Value" << "The catalogue holds a capacitor of 4.7 MFD already.";
        QTest::newRow("wattage without words") << PartsTable::Wattage << "Value=3;Description=~" << "Description" << "Please enter the Description.";
        QTest::newRow("LED without current") << PartsTable::LEDs << "Description=x;Volts=2;Amps=0" << "Amps" << "The Forward current must be above zero.";
        QTest::newRow("supply dividing by zero") << PartsTable::PowerSupplies
                                                 << "Description=x;DiodeCount=2;CapacitorCount=1;RMSMultiplier=1.414;VoltageDivisor=0;DiodeMultiplier=2;CurrentDivisor=2"
                                                 << "VoltageDivisor" << "The Voltage divisor must be above zero.";
        QTest::newRow("supply with half a diode") << PartsTable::PowerSupplies
                                                  << "Description=x;DiodeCount=1.5;CapacitorCount=1;RMSMultiplier=1.414;VoltageDivisor=1;DiodeMultiplier=2;CurrentDivisor=2"
                                                  << "DiodeCount" << "The Diodes must be a whole number.";
        QTest::newRow("adjustable, minimum above maximum") << PartsTable::Regulators << "Model=X;IsVariableVoltage=1;MinVout=5;MaxVout=3;MaxVin=40"
                                                           << "MinVout" << "The Minimum output must not be above the Maximum output.";
        // Negative regulators are ordered by size without the sign: 1.25, 37 and 40 rise as they
        // should, although -1.25 is above -37 as a plain number.
        QTest::newRow("adjustable negative kept") << PartsTable::Regulators
                                                  << "Model=X;IsVariableVoltage=1;IsNegativeRegulator=1;MinVout=-1.25;MaxVout=-37;MaxVin=-40" << "" << "";
        QTest::newRow("negative with a positive output") << PartsTable::Regulators << "Model=X;IsNegativeRegulator=1;Volts=5;MaxVin=-35"
                                                         << "Volts" << "The Output voltage of a negative regulator must be below zero.";
        QTest::newRow("fixed without its voltage") << PartsTable::Regulators << "Model=X" << "Volts" << "Please enter the Output voltage of the fixed regulator.";
        QTest::newRow("input below the output") << PartsTable::Regulators << "Model=X;Volts=12;MaxVin=10" << "MaxVin"
                                                << "The Maximum input must be above the output voltage.";
        // Both ends of the range are allowed, 0.5 being 50 % and 0.99 being 99 %; the next two
        // rows go outside it with 0.4 and 1.
        QTest::newRow("timer kept") << t << timer + "DutyMin=0.5;DutyMax=0.99" << "" << "";
        QTest::newRow("duty below 50 %") << t << timer + "DutyMin=0.4;DutyMax=0.99" << "DutyMin" << "The Smallest duty cycle must be from 50 % to 99 %.";
        QTest::newRow("duty of 100 %") << t << timer + "DutyMin=0.5;DutyMax=1" << "DutyMax" << "The Largest duty cycle must be from 50 % to 99 %.";
        // Each figure is within 50 % to 99 %, so only their order is wrong.
        QTest::newRow("duty range upside down") << t << timer + "DutyMin=0.9;DutyMax=0.6" << "DutyMin"
                                                << "The Smallest duty cycle must not be above the largest duty cycle.";
        QTest::newRow("resistor range upside down") << t << "RMin=2000;RMax=1000;DutyMin=0.5;DutyMax=0.99;ToleranceMin=0.01;ToleranceMax=0.5"
                                                    << "RMin" << "The Smallest resistor must be below the largest resistor.";
    }

    void rules()
    {
        QFETCH(PartsTable, table);
        QFETCH(QString, fields);
        QFETCH(QString, column);
        QFETCH(QString, message);
        // The stored rows are passed in so that a duplicate can be found. An empty optional means
        // the row may be kept, and it is compared as two empty strings.
        const std::optional<PartsRefusal> refusal = CheckPart(table, rowOf(fields), ReadParts(WorkingDatabase(), table));
        QCOMPARE(refusal ? refusal->column : QString(), column);
        QCOMPARE(refusal ? refusal->message : QString(), message);
        // A refused row is not written, and a kept one is.
        const qsizetype before = ReadParts(WorkingDatabase(), table).size();
        bool written = true;
        try {
            // AddPart has to refuse by itself, with the same text, since nothing here stops the
            // call after a refusal by CheckPart. The count was taken beforehand, so a refused row
            // must leave it alone and a kept one must raise it by 1.
            AddPart(WorkingDatabase(), table, rowOf(fields));
        } catch (const AppError &e) {
            written = false;
            QCOMPARE(e.description(), message);
        }
        QCOMPARE(written, column.isEmpty());
        QCOMPARE(ReadParts(WorkingDatabase(), table).size(), before + (written ? 1 : 0));
    }

    // What is added, changed, removed and put back shows in the calculators'
    // next look-up.
    void changesReachTheCalculators()
    {
        Connection &db = WorkingDatabase();
        const qint64 id = AddPart(db, PartsTable::Resistors, rowOf(QStringLiteral("Value=4990")));
        // In these look-ups true is used for an answer read as text and false for one read as a
        // number. A new DbCatalogue is built each time, so no answer can come from state kept in
        // an earlier object.
        QCOMPARE(DbCatalogue().standardResistor(4990, true).toString(), QStringLiteral("4.99 K Ohms"));
        const PartsRow added = rowWithId(db, PartsTable::Resistors, id);
        PartsRow moved = added;
        moved.values[QStringLiteral("Value")] = 4870.0;
        ChangePart(db, PartsTable::Resistors, added, moved);
        QCOMPARE(DbCatalogue().standardResistor(4870, false).toDouble(), 4870.0);
        // Read again, because added still holds 4990 while the stored row is now 4870. With that
        // row gone, the look-up for 4870 falls back to 4700 until RestorePart puts it back.
        RemovePart(db, PartsTable::Resistors, rowWithId(db, PartsTable::Resistors, id));
        QCOMPARE(DbCatalogue().standardResistor(4870, false).toDouble(), 4700.0);
        RestorePart(db, PartsTable::Resistors, moved);
        QCOMPARE(DbCatalogue().standardResistor(4870, false).toDouble(), 4870.0);

        const PartsRow led = rowWithId(db, PartsTable::LEDs, 1);
        PartsRow brighter = led;
        brighter.values[QStringLiteral("Amps")] = 0.015;
        ChangePart(db, PartsTable::LEDs, led, brighter);
        QCOMPARE(DbCatalogue().led(1)->amps.toDouble(), 0.015);

        const PartsRow limits = rowWithId(db, PartsTable::Timers, 1);
        PartsRow wider = limits;
        wider.values[QStringLiteral("DutyMax")] = 0.95;
        ChangePart(db, PartsTable::Timers, limits, wider);
        // The look-up takes no id; the edited row 1 is the one it answers from.
        QCOMPARE(DbCatalogue().timerLimits()->DutyMax.toDouble(), 0.95);
    }

    // Two users change one row: the second is told and given the row as it
    // is now; nothing of the second change is written.
    void secondChangeIsRefused_data()
    {
        QTest::addColumn<bool>("onServer");
        QTest::newRow("local file") << false;
        QTest::newRow("MariaDB") << true;
    }

    void secondChangeIsRefused()
    {
        QFETCH(bool, onServer);
        // Declared before the connections so that it is destroyed after them, as locals go in
        // reverse order.
        std::unique_ptr<ServerDatabase> server;
        std::shared_ptr<Connection> first, second;
        if (onServer) {
            KV_REQUIRE_MARIADB();
            server = std::make_unique<ServerDatabase>();
            first = server->open();
            second = server->open();
        } else {
            first = m_folder->open();
            // A separate connection to the same file stands for the second user.
            second = std::make_shared<Connection>();
            second->setConnectionString(m_folder->connectString());
            second->open();
        }
        const PartsRow seen = rowWithId(*first, PartsTable::LEDs, 2);
        // Both rows are read before either change, which is what makes alsoSeen out of date once
        // the first user writes 2.2.
        const PartsRow alsoSeen = rowWithId(*second, PartsTable::LEDs, 2);
        PartsRow mine = seen, theirs = alsoSeen;
        mine.values[QStringLiteral("Volts")] = 2.2;
        theirs.values[QStringLiteral("Volts")] = 1.9;
        ChangePart(*first, PartsTable::LEDs, seen, mine);
        try {
            ChangePart(*second, PartsTable::LEDs, alsoSeen, theirs);
            QFAIL("the second change was written over the first");
        } catch (const PartsConflict &conflict) {
            // The exception carries the row as stored now, with 2.2 and not the 1.9 that was
            // tried. It is checked for being there before it is read.
            QVERIFY(conflict.current);
            QCOMPARE(conflict.current->value(QStringLiteral("Volts")).toDouble(), 2.2);
        }
        QCOMPARE(rowWithId(*second, PartsTable::LEDs, 2).value(QStringLiteral("Volts")).toDouble(), 2.2);
        RemovePart(*first, PartsTable::LEDs, rowWithId(*first, PartsTable::LEDs, 2));
        try {
            // mine holds the last voltage written, 2.2, so the refusal comes from the row being
            // gone and not from an old voltage. An exception without a current row is how a
            // removal is told from a change.
            RemovePart(*second, PartsTable::LEDs, mine);
            QFAIL("a removed row was removed again");
        } catch (const PartsConflict &conflict) {
            QVERIFY(!conflict.current);
        }
    }
};

// No widgets are used here, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(tst_PartsTables)
#include "tst_PartsTables.moc"
