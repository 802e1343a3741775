// Every query text the windows and routines send to the control database, run
// unchanged (Access-style SQL) against a control database built from data/.
// Expected rows are worked out by hand from the seed files and written as the
// seed files write them (fields tab-joined, Null empty, Booleans 1/0).
#include "core/AccessSql.h"
#include "core/CatalogueFiles.h"
#include "core/ControlDatabase.h"
#include "core/DataAccess.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

// Works on the row the recordset stands on and does not move it. A Null field adds no text but
// keeps its tab, so trailing tabs in an expected row stand for Null columns: the case pins row has
// 11 columns, 7 of them filled, and so ends in four tabs.
QString rowText(const Recordset &rs)
{
    QStringList fields;
    for (int i = 0; i < rs.fieldCount(); ++i)
        fields << SeedText(rs.field(i), rs.fieldType(i));
    return fields.join(QLatin1Char('\t'));
}

// Needs no current row, so it also works on an empty result: "standard capacitors near 1200, none"
// still expects the column name Value with a count of 0.
QString columnNames(const Recordset &rs)
{
    QStringList names;
    for (int i = 0; i < rs.fieldCount(); ++i)
        names << rs.fieldName(i);
    return names.join(QLatin1Char('\t'));
}

// Reads from the current row to the end and leaves the recordset there, without rewinding. A
// second call on the same recordset would return an empty list, so callers keep the result if they
// need it twice.
QStringList allRows(Recordset &rs)
{
    QStringList rows;
    for (; !rs.eof(); rs.moveNext())
        rows << rowText(rs);
    return rows;
}

// Opens the query, turning a library failure into a readable test failure.
Recordset openOrFail(Connection &db, const QString &sql, QString &failure)
{
    // The failure text is written only when an AppError is caught, so the caller has to pass an
    // empty string and test it before using the recordset. Other exception types pass through to
    // the test framework.
    try {
        return db.openRecordset(sql);
    } catch (const AppError &e) {
        // Description and SQL go in with one arg call, which fills both places at once. With
        // separate calls, a "%3" inside the description would be taken as the place for the SQL.
        failure = QStringLiteral("error %1: %2\n   SQL: %3").arg(e.number()).arg(e.description(), sql);
    }
    return {};
}


}  // namespace

// Runs one table of queries twice, on a local control database and on a MariaDB catalogue, and
// compares both with the same hand-written rows. The remaining tests each open a ProgramFolder of
// their own, so they may delete and insert rows without changing what the query table sees.
class tst_CatalogueQueries : public QObject
{
    Q_OBJECT

private slots:
    void query_data();
    void query();
    void queryOnMariaDb_data();
    void queryOnMariaDb();
    void textJoinAndTopOne();
    void nullTabNumberMatchesEverySlot();
    void lookUpsUseAnIndex_data();
    void lookUpsUseAnIndex();
    void cleanupTestCase();

private:
    // The checks of one row of the query table on a connection.
    void checkQuery(Connection &db, const QString &sql);
    // Kept in the test object because Qt Test uses one object for all rows. The queries run on it
    // only read, so the rows can share one catalogue while each opens its own connection.
    std::unique_ptr<ServerDatabase> m_server;  // built by the first MariaDB row
};

// Columns: the SQL text; the expected column names (tab-joined; empty: not
// checked); the expected row count; the expected rows: all of them, or, when
// fewer are listed than the count, the first and the last row.
void tst_CatalogueQueries::query_data()
{
    // QFETCH finds these columns by name and type while the test runs, not when it is compiled.
    // The two test functions fetch "sql" and checkQuery fetches the other three, so a renamed
    // column must be changed in each place.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("rows");

    // The values must be streamed in the order of the addColumn calls above. The conversions are
    // needed because the columns are declared as QString and Qt Test stops on a value of another
    // type.
    const auto row = [](const char *name, const char *sql, const char *columns, int count, const QStringList &rows) {
        QTest::newRow(name) << QString::fromUtf8(sql) << QString::fromUtf8(columns) << count << rows;
    };

    // Main menu.
    row("main menu buttons",
        "SELECT * FROM Buttons WHERE FormName = 'MainMenu' AND IsActive = TRUE ORDER BY Index",
        "ID\tFormName\tIsActive\tIndex\tButtonCaption\tDescription\tToolTipText", 8,
        {"1\tMainMenu\t1\t0\tLight Emitting Diode\tSeries resistor and wattage for an LED\tCalculate the load resistor for an LED",
         "8\tMainMenu\t1\t7\tCapacitor Formulas\tReactance, impedance and losses of a capacitor\tCalculate capacitor a.c. values"});
    // The empty column text turns off the name check, and the empty list with a count of 0 takes
    // the full comparison in checkQuery. No match has to be an empty result, not an error.
    row("buttons of a window without any", "SELECT * FROM Buttons WHERE FormName = 'frmZener' AND IsActive = TRUE ORDER BY Index",
        "", 0, {});
    // A count query gives one row whatever it counts, so the count here is 1 and the figure 3 is
    // the row's content. By default MariaDB does not accept a blank between a built-in function
    // such as COUNT and its bracket, so this text also tests the server path.
    row("main menu report count",
        "SELECT COUNT (ReportName) as RCNT FROM REPORTS WHERE ReportForm = 'MainMenu' AND IsActive = TRUE", "RCNT", 1, {"3"});

    // Providers and the settings record.
    row("supported providers for the default", "SELECT ID FROM DataProviders WHERE IsSupported=True", "ID", 2, {"2", "5"});
    row("provider by id", "SELECT * FROM DataProviders WHERE ID = 2", "ID\tDescription\tIsSupported\tProviderName", 1,
        {"2\tAccess database file (Jet 4.0)\t1\tMicrosoft.Jet.OLEDB.4.0"});
    row("provider id not in the table", "SELECT * FROM DataProviders WHERE ID = 9", "", 0, {});
    // The bare column is the whole condition here, with no "= TRUE" for a translation to find,
    // unlike the default provider query above.
    row("provider list by description", "SELECT ID, Description FROM DataProviders WHERE IsSupported ORDER BY Description",
        "ID\tDescription", 2, {"2\tAccess database file (Jet 4.0)", "5\tMySQL or MariaDB database (ODBC driver)"});
    // The settings table is spelled INIFIle, INIFile and INIFILE across these rows. SQLite ignores
    // the case of table names, but a MariaDB server on Linux by default does not, so the spellings
    // must stay as they are for the rows to test this.
    row("settings record", "SELECT * FROM INIFIle", "", 1,
        {"1\tKelvane\tKelvane Circuit Desk\t1.00.0000\t1\t\t\t\t0\t1\t1\t0\t\t\t\t\t\t30\t\t0\t1\t0\t0\t0\t0\t\t\t\t\t\t\t\t\t\tKCD"});
    row("settings record for the status test", "SELECT * FROM INIFile ", "", 1,
        {"1\tKelvane\tKelvane Circuit Desk\t1.00.0000\t1\t\t\t\t0\t1\t1\t0\t\t\t\t\t\t30\t\t0\t1\t0\t0\t0\t0\t\t\t\t\t\t\t\t\t\tKCD"});
    row("settings record of one program", "SELECT * FROM INIFile WHERE ProgramName = 'Kelvane'", "", 1,
        {"1\tKelvane\tKelvane Circuit Desk\t1.00.0000\t1\t\t\t\t0\t1\t1\t0\t\t\t\t\t\t30\t\t0\t1\t0\t0\t0\t0\t\t\t\t\t\t\t\t\t\tKCD"});
    row("financial year start month", "SELECT FYStartMonth FROM INIFILE", "FYStartMonth", 1, {"1"});

    // Field metadata (the Ohm's law window's help topics and tool tips).
    row("help topic column probe", "SELECT COUNT(HelpContextID) as cnt FROM FormFieldsDisabled", "cnt", 1, {"128"});
    // COUNT of a column leaves out Null values. The result 101 against 128 for the help topics
    // means that at least 27 rows of the table have no tool tip.
    row("tool tip column probe", "SELECT COUNT(ToolTipText) as cnt FROM FormFieldsDisabled", "cnt", 1, {"101"});
    // The query has no ORDER BY, yet checkQuery compares the first and the last row. The
    // expectation therefore rests on both databases returning <FORM> first and txtCapacitance
    // last.
    row("field metadata of the ohm's law window",
        "SELECT HelpContextID, ToolTipText, TabNumber, FieldName, DisableOn,  FieldSize FROM FormFieldsDisabled "
        "WHERE FormName = 'frmOhms'",
        "HelpContextID\tToolTipText\tTabNumber\tFieldName\tDisableOn\tFieldSize", 7,
        {"1100\t\t0\t<FORM>\t8\t", "1106\tFilter capacitance in microfarads (1500 per ampere)\t0\ttxtCapacitance\t8\t"});
    row("field metadata of a window",
        "SELECT HelpContextID, ToolTipText, TabNumber, FieldName, DisableOn,  FieldSize FROM FormFieldsDisabled "
        "WHERE FormName = 'frmZener'",
        "HelpContextID\tToolTipText\tTabNumber\tFieldName\tDisableOn\tFieldSize", 14,
        {"2100\t\t0\t<FORM>\t8\t", "2113\tWorking voltage C1 needs, with 30 % to spare\t0\ttxtC1WVDC\t3\t"});
    // Combines three things the translation must carry over: isnull() called as a function, the
    // brackets around the OR, and a closing semicolon. The count equals that of the window's whole
    // metadata above, so here the slot condition leaves no field out.
    row("required fields of a slot",
        "SELECT * FROM FormFieldsDisabled WHERE FormName='frmZener' AND (TabNumber=0 OR isnull(TabNumber)) "
        "ORDER BY FieldSequence;",
        "", 14, {"101\tfrmZener\t<FORM>\t8\t0\t\t0\tZener Diode Regulator\t2100\t",
                 "114\tfrmZener\ttxtC1WVDC\t3\t0\t\t13\tC1 Working Voltage\t2113\tWorking voltage C1 needs, with 30 % to spare"});

    // Standard values: the +/-10 % resistor window ("#0.0"), the +/-20 % capacitor
    // window ("#.######") with each kind, wattage, case pins.
    row("resistor within 10 percent of 5000",
        "SELECT Value FROM Resistors WHERE VALUE >= 4500.0 AND VALUE <= 5500.0 ORDER BY Value", "Value", 2,
        {"4700", "5100"});
    // The limits come from 4.7 x 0.9 = 4.23 and 4.7 x 1.1 = 5.17, rounded to one decimal as 4.2
    // and 5.2. The neighbours 4.3 and 5.1 lie inside the window, so three values are expected.
    row("resistor within 10 percent of 4.7",
        "SELECT Value FROM Resistors WHERE VALUE >= 4.2 AND VALUE <= 5.2 ORDER BY Value", "Value", 3, {"4.3", "4.7", "5.1"});
    row("capacitor within 20 percent of 4, any kind",
        "SELECT Value FROM Capacitors WHERE VALUE >= 3.2 AND VALUE <= 4.8 ORDER BY Value", "Value", 2, {"3.3", "4.7"});
    // The "#.######" format writes no zero before the decimal point, so 1 x 0.8 reaches the
    // database as ".8". The query text has to be accepted in that form.
    row("capacitor within 20 percent of 1, electrolytic",
        "SELECT Value FROM Capacitors WHERE VALUE >= .8 AND VALUE <= 1.2 AND Electrolytic = TRUE ORDER BY Value", "Value",
        1, {"1"});
    // The same window as for any kind, 3.2 to 4.8, but the Ceramic condition drops 3.3 and leaves
    // 4.7.
    row("capacitor within 20 percent of 4, ceramic",
        "SELECT Value FROM Capacitors WHERE VALUE >= 3.2 AND VALUE <= 4.8 AND Ceramic = TRUE ORDER BY Value", "Value", 1,
        {"4.7"});
    // The upper limit .12 is itself a standard value and must be returned, so the comparison has
    // to include its ends and work on numbers, not on text.
    row("capacitor within 20 percent of 0.1, polypropylene",
        "SELECT Value FROM Capacitors WHERE VALUE >= .08 AND VALUE <= .12 AND Polypropylene = TRUE ORDER BY Value",
        "Value", 3, {"0.082", "0.1", "0.12"});
    row("capacitor within 20 percent of 1.5, ceramic, none",
        "SELECT Value FROM Capacitors WHERE VALUE >= 1.2 AND VALUE <= 1.8 AND Ceramic = TRUE ORDER BY Value", "Value", 0,
        {});
    // Top 1 gives the next rating up only because the rows are sorted by rising Value. For 0.3
    // that is 0.5; without the ORDER BY, any larger rating could come first.
    row("wattage at or above 0.3", "SELECT Top 1 Value, Description FROM Wattage WHERE Value >= 0.3 ORDER BY Value",
        "Value\tDescription", 1, {"0.5\t1/2 Watt"});
    // A load exactly equal to a rating must get that rating and not the next one, which is why the
    // condition is >= and not >. The value 0.0625 is 1/16 and has an exact binary form, so the
    // equality holds.
    row("wattage at or above an exact rating",
        "SELECT Top 1 Value, Description FROM Wattage WHERE Value >= 0.0625 ORDER BY Value", "Value\tDescription", 1,
        {"0.0625\t1/16 Watt"});
    row("wattage above the largest rating", "SELECT Top 1 Value, Description FROM Wattage WHERE Value >= 60 ORDER BY Value",
        "Value\tDescription", 0, {});
    // Case is a column here but a keyword in SQLite and MariaDB, as Index is in the button
    // queries. The row passes only if the name still reaches the database as a column name.
    row("case pins", "SELECT * FROM CaseStyles WHERE Case = 'TO220' AND Style =1",
        "ID\tCase\tStyle\tPin1\tPin2\tPin3\tPin4\tPin5\tPin6\tPin7\tPin8", 1,
        {"4\tTO220\t1\tInput\tGround\tOutput\tTab = Ground\t\t\t\t"});
    // Regulator descriptions write the case as TO-220 while the Case columns hold TO220. The match
    // is on the exact text, so the form with the hyphen finds nothing.
    row("case pins of an unknown case", "SELECT * FROM CaseStyles WHERE Case = 'TO-220' AND Style =1", "", 0, {});

    // Standard value windows (x0.875 to x1.125).
    row("standard resistors near 4700",
        "SELECT Value FROM Resistors WHERE Value >= 4112.5 AND Value <= 5287.5 ORDER BY Value;", "Value", 3,
        {"4300", "4700", "5100"});
    // 100 x 0.875 = 87.5 and 100 x 1.125 = 112.5. Only the value itself lies in this window, so a
    // single row is a normal answer.
    row("standard capacitors near 100",
        "SELECT Value FROM Capacitors WHERE Value >= 87.5 AND Value <= 112.5 ORDER BY Value;", "Value", 1, {"100"});
    row("standard capacitors near 1500",
        "SELECT Value FROM Capacitors WHERE Value >= 1312.5 AND Value <= 1687.5 ORDER BY Value;", "Value", 1, {"1500"});
    // The window runs from 1200 x 0.875 = 1050 to 1200 x 1.125 = 1350. The standard value 1500
    // lies outside it, and the empty result must come back without an error.
    row("standard capacitors near 1200, none",
        "SELECT Value FROM Capacitors WHERE Value >= 1050 AND Value <= 1350 ORDER BY Value;", "Value", 0, {});

    // Component models (no rows in the seed yet; the queries must still run).
    row("LED list", "SELECT ID, Description FROM LEDs ORDER BY Description", "ID\tDescription", 21,
        {"20\t10 mm Red, generic (2.0 V, 20 mA)", "11\t5 mm Yellow, generic (2.1 V, 20 mA)"});
    row("LED record", "SELECT * FROM LEDs WHERE ID = 1", "", 1,
        {"1\t3 mm Red, generic (2.0 V, 20 mA)\tRed\t2\t0.02\t\t\t\tSchLED\tLED3mm\t1\t"});
    row("power supply list", "SELECT * FROM PowerSupplies ORDER BY Description;", "", 4,
        {"3\tFull-Wave Bridge Rectifier\tSchBridge\t4\t1\t1.414\t1\t1\t2", "1\tHalf-Wave Rectifier\tSchHalfWave\t1\t1\t1.414\t1\t2\t1"});
    row("power supply record", "SELECT * FROM PowerSupplies WHERE ID = 1", "", 1,
        {"1\tHalf-Wave Rectifier\tSchHalfWave\t1\t1\t1.414\t1\t2\t1"});
    // The sort columns appear in the result only as parts of Regulator, so the ORDER BY has to
    // reach the table's own columns. Digits sort before letters, which puts 7805 first and LM350T
    // last.
    row("regulator list", "SELECT ID, Model + ' - ' + Description AS Regulator FROM Regulators ORDER BY Model, Description",
        "ID\tRegulator", 22,
        {"1\t7805 - +5 V 1 A Fixed Positive Regulator (TO-220)", "21\tLM350T - 1.2 V to 33 V 3 A Adjustable Positive Regulator (TO-220)"});
    // The column name Iadj(R2) contains brackets and must come back unchanged from SELECT *. The
    // four tabs at the end of the expected row are the Null columns from R1Value to C2Value.
    row("regulator record", "SELECT * FROM Regulators WHERE ID = 1",
        "ID\tModel\tDescription\tIsVariableVoltage\tIsNegativeRegulator\tVolts\tMinVout\tMaxVout\tMaxVin\tMA\tCase\t"
        "CaseStyle\tSchematic\tWebDataSheet\tR1Value\tIadj(R2)\tDropout\tC2Value",
        1, {"1\t7805\t+5 V 1 A Fixed Positive Regulator (TO-220)\t0\t0\t5\t\t\t35\t1000\tTO220\t1\tSchFixedReg\t"
            "https://www.onsemi.com/pdf/datasheet/mc7800-d.pdf\t\t\t\t"});

    // 555 timer: its limits, the resistor range and the capacitor choices
    // (1443 Hz: 1.443 / (F x RMax) to 1.443 / (F x RMin) microfarads).
    row("timer limits", "SELECT * FROM Timers WHERE ID = 1",
        "ID\tRMin\tRMax\tDutyMin\tDutyMax\tToleranceMin\tToleranceMax", 1, {"1\t1000\t1000000\t0.5\t0.99\t0.01\t0.5"});
    // The count can be checked by hand: 24 standard values in each of the three decades from 1000
    // to 1000000, plus the end value, make 73. Both limits are standard values and belong to the
    // result.
    row("timer resistor range",
        "SELECT Value FROM Resistors WHERE VALUE >= 1000.0 AND VALUE <= 1000000.0 ORDER BY Value", "Value", 73,
        {"1000", "1000000"});
    // The largest resistor gives the smallest capacitor: 1.443 / (1443 x 1000000) farads is 0.001
    // microfarads, and with 1000 ohms it is 1 microfarad. Both ends are standard values and are
    // expected back.
    row("timer capacitor choices", "SELECT Value FROM Capacitors WHERE Value >= 0.001 AND Value <= 1 ORDER BY Value",
        "Value", 37, {"0.001", "1"});

    // Reports: the two lists and the report menu.
    row("resistor list report", "SELECT Value FROM Resistors ORDER BY Value ", "Value", 193, {"0.1", "10000000"});
    // The values span ten decades, and the smallest must be written as 0.000001, as the seed file
    // has it, not with an exponent. That is why rowText hands the column type to SeedText together
    // with the value.
    row("capacitor list report", "SELECT * FROM Capacitors ORDER BY Value ",
        "ID\tValue\tElectrolytic\tCeramic\tPolypropylene", 97, {"1\t0.000001\t0\t1\t0", "97\t10000\t1\t0\t0"});
    row("report user level column", "SELECT UserLevel FROM Reports", "UserLevel", 3, {"0", "0"});
    row("highest report number", "SELECT MAX(ReportNumber) AS MaxReportNumber FROM Reports", "MaxReportNumber", 1, {"3"});
    row("report list by user level",
        "SELECT * FROM Reports WHERE ReportForm='MainMenu' AND IsActive = TRUE AND UserLevel <=  0 ORDER BY ReportName ",
        "ReportNumber\tReportName\tReportForm\tIsActive\tUserLevel\tDateRange\tUseStartDate\tUseEndDate", 3,
        {"3\tCommon Emitter Amplifier Worksheet\tMainMenu\t1\t0\t0\t0\t0", "1\tStandard Resistor Values\tMainMenu\t1\t0\t0\t0\t0"});
    // Without the UserLevel condition the result is the same as in the row above, so at level 0
    // the condition hides none of the active reports of the main menu.
    row("report list without user levels",
        "SELECT * FROM Reports WHERE ReportForm='MainMenu' AND IsActive = TRUE ORDER BY ReportName ", "", 3,
        {"3\tCommon Emitter Amplifier Worksheet\tMainMenu\t1\t0\t0\t0\t0", "1\tStandard Resistor Values\tMainMenu\t1\t0\t0\t0\t0"});
}

void tst_CatalogueQueries::query()
{
    QFETCH(QString, sql);
    ProgramFolder folder;
    // Declared after the folder, so the connection is destroyed before the folder it was opened
    // from.
    auto db = folder.open();
    // CleanSQL leaves the text of a local database as it is.
    QCOMPARE(CleanSQL(sql, 2), sql);
    checkQuery(*db, sql);
}

// Sharing the table means that a row added to query_data is run against both databases, and its
// expected rows have to hold for both.
void tst_CatalogueQueries::queryOnMariaDb_data() { query_data(); }

// The same texts, with the same rows back, from a catalogue on a MariaDB
// server: through CleanSQL for MySQL and the translation layer.
void tst_CatalogueQueries::queryOnMariaDb()
{
    KV_REQUIRE_MARIADB();
    QFETCH(QString, sql);
    // Made on first use, so a run limited to the local tests does not build a server catalogue.
    // Later rows find the pointer set and only open another connection.
    if (!m_server)
        m_server = std::make_unique<ServerDatabase>();
    auto db = m_server->open();
    // Without this check, a connection that reported the local dialect could pass every row and
    // the server translation would go untested.
    QCOMPARE(db->dialect(), SqlDialect::MariaDb);
    // CleanSQL changes the text before the connection sees it: "= TRUE" becomes "= -1", and a "+"
    // join with an alias becomes concat(). The translation layer has to cope with that form and
    // still match the Booleans that the expected rows show as 1.
    checkQuery(*db, CleanSQL(sql, 5));
}

// Qt Test calls this once after the last test function, so the server catalogue is released while
// the run is still being reported and not when the test object is destroyed.
void tst_CatalogueQueries::cleanupTestCase() { m_server.reset(); }

void tst_CatalogueQueries::checkQuery(Connection &db, const QString &sql)
{
    // QFETCH reads the current row of the running test function, so it works in this helper for
    // both callers and the expected values need not be passed as arguments.
    QFETCH(QString, columns);
    QFETCH(int, count);
    QFETCH(QStringList, rows);

    QString failure;
    Recordset rs = openOrFail(db, sql, failure);
    // A failed check returns from checkQuery only, not from the test function that called it. Both
    // callers therefore make this call their last statement; code placed after it would run even
    // after a failure.
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    if (!columns.isEmpty())
        QCOMPARE(columnNames(rs), columns);
    // Tests the count the recordset reports before any row is read. The size check below tests the
    // number of rows actually delivered, so a wrong count and a wrong read show up separately.
    QCOMPARE(rs.recordCount(), long(count));
    const QStringList actual = allRows(rs);
    // Must come before first() and last() below, which need a list with entries. When the count is
    // 0, the empty expected list takes the full comparison instead.
    QCOMPARE(actual.size(), count);
    if (rows.size() == count) {
        QCOMPARE(actual, rows);
    } else {
        // Catches a mistake in the table itself: a count of 5 with three listed rows fails here
        // instead of being checked in part.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(actual.first(), rows.first());
        QCOMPARE(actual.last(), rows.last());
    }
}

// "+" between text columns and a text literal joins the text, and "Top 1"
// keeps one row of a result that has more.
void tst_CatalogueQueries::textJoinAndTopOne()
{
    ProgramFolder folder;
    auto db = folder.open();
    // Removes the seeded regulators so that IDs 1 and 2 are free and the list holds just the two
    // rows below. The folder belongs to this test, so other tests keep their seed.
    db->executeNative(QStringLiteral("DELETE FROM Regulators"));
    // Native text goes to SQLite without the Access translation, so the column with brackets in
    // its name has to be quoted here by hand.
    db->executeNative(QStringLiteral("INSERT INTO Regulators (ID, Model, Description, R1Value, \"Iadj(R2)\") VALUES (?, ?, ?, ?, ?)"),
                      {1, QStringLiteral("LM317"), QStringLiteral("Adjustable"), 240.0, 0.00005});
    db->executeNative(QStringLiteral("INSERT INTO Regulators (ID, Model, Description) VALUES (?, ?, ?)"),
                      {2, QStringLiteral("7805"), QStringLiteral("Fixed 5 V")});

    Recordset list = db->openRecordset(
        QStringLiteral("SELECT ID, Model + ' - ' + Description AS Regulator FROM Regulators ORDER BY Model, Description"));
    // The row with ID 2 comes first because the sort is by Model and 7805 comes before LM317;
    // insertion order or ID order would give the reverse.
    QCOMPARE(allRows(list), (QStringList{QStringLiteral("2\t7805 - Fixed 5 V"), QStringLiteral("1\tLM317 - Adjustable")}));

    Recordset regulator = db->openRecordset(QStringLiteral("SELECT * FROM Regulators WHERE ID = 1"));
    QCOMPARE(regulator.field(QStringLiteral("Model")).toString(), QStringLiteral("LM317"));
    QCOMPARE(regulator.field(QStringLiteral("Iadj(R2)")).toDouble(), 0.00005);

    const QString wattage = QStringLiteral("Value, Description FROM Wattage WHERE Value >= 0.0625 ORDER BY Value");
    // Shows that the same query without Top 1 finds 11 ratings. If only one matched, the check on
    // Top 1 below would prove nothing.
    QCOMPARE(db->openRecordset(QStringLiteral("SELECT ") + wattage).recordCount(), 11L);
    Recordset top = db->openRecordset(QStringLiteral("SELECT Top 1 ") + wattage);
    QCOMPARE(top.recordCount(), 1L);
    QCOMPARE(allRows(top), QStringList{QStringLiteral("0.0625\t1/16 Watt")});
}

// The required-field query takes the rows of the slot and the rows without a
// slot (Null), in field-sequence order.
void tst_CatalogueQueries::nullTabNumberMatchesEverySlot()
{
    ProgramFolder folder;
    auto db = folder.open();
    // The six places are ID, FormName, FieldName, TabNumber, FieldSequence and Description, in
    // that order. DisableOn and FieldSize are fixed at 1 and 10 because the query under test does
    // not depend on them.
    const QString insert = QStringLiteral(
        "INSERT INTO FormFieldsDisabled (ID, FormName, FieldName, DisableOn, TabNumber, FieldSize, FieldSequence, Description) "
        "VALUES (?, ?, ?, 1, ?, 10, ?, ?)");
    db->executeNative(insert, {901, QStringLiteral("frmScratch"), QStringLiteral("txtVcc"), 0, 2.0, QStringLiteral("Supply Voltage")});
    // The empty QVariant is stored as Null. This row is inserted second but has sequence 1.0, so
    // it must come out before txtVcc with 2.0.
    db->executeNative(insert, {902, QStringLiteral("frmScratch"), QStringLiteral("txtNote"), QVariant(), 1.0, QStringLiteral("Note")});
    db->executeNative(insert, {903, QStringLiteral("frmScratch"), QStringLiteral("txtOther"), 1, 3.0, QStringLiteral("Other")});
    // Slot 0 and the lowest sequence, but another window: if the FormName condition were lost,
    // txtHz would head the list.
    db->executeNative(insert, {904, QStringLiteral("frmTimer"), QStringLiteral("txtHz"), 0, 0.5, QStringLiteral("Frequency")});

    QString failure;
    Recordset rs = openOrFail(*db,
                              QStringLiteral("SELECT * FROM FormFieldsDisabled WHERE FormName='frmScratch' AND "
                                             "(TabNumber=0 OR isnull(TabNumber)) ORDER BY FieldSequence;"),
                              failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QStringList names;
    for (; !rs.eof(); rs.moveNext())
        names << rs.field(QStringLiteral("FieldName")).toString();
    QCOMPARE(names, (QStringList{QStringLiteral("txtNote"), QStringLiteral("txtVcc")}));
}

// Columns: the query as the program sends it; whether it must find its rows
// through the index (a look-up) or may read the whole table in index order (a
// list). Neither may sort in a temporary table.
void tst_CatalogueQueries::lookUpsUseAnIndex_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("lookUp");
    // The flag goes in as a bool, matching the second column; the index test uses it to choose
    // between the strict and the loose rule.
    const auto row = [](const char *name, const char *sql, bool lookUp) {
        QTest::newRow(name) << QString::fromUtf8(sql) << lookUp;
    };
    row("standard resistor", "SELECT Value FROM Resistors WHERE VALUE >= 4230.0 AND VALUE <= 5170.0 ORDER BY Value", true);
    row("standard capacitor", "SELECT Value FROM Capacitors WHERE VALUE >= 3.2 AND VALUE <= 4.8 ORDER BY Value", true);
    row("standard capacitor of a kind",
        "SELECT Value FROM Capacitors WHERE VALUE >= .8 AND VALUE <= 1.2 AND Electrolytic = TRUE ORDER BY Value", true);
    row("standard wattage", "SELECT Top 1 Value, Description FROM Wattage WHERE Value >= 0.288 ORDER BY Value", true);
    row("standard resistors near a value", "SELECT Value FROM Resistors WHERE Value >= 4112.5 AND Value <= 5287.5 ORDER BY Value;",
        true);
    row("standard capacitors near a value", "SELECT Value FROM Capacitors WHERE Value >= 87.5 AND Value <= 112.5 ORDER BY Value;",
        true);
    // The index has to serve both the FormName condition and the order by Index, because the test
    // also refuses a separate sort.
    row("buttons of a window", "SELECT * FROM Buttons WHERE FormName = 'MainMenu' AND IsActive = TRUE ORDER BY Index", true);
    row("report count of a window",
        "SELECT COUNT (ReportName) as RCNT FROM REPORTS WHERE ReportForm = 'MainMenu' AND IsActive = TRUE", true);
    row("reports of a window",
        "SELECT * FROM Reports WHERE ReportForm='MainMenu' AND IsActive = TRUE AND UserLevel <=  0 ORDER BY ReportName ", true);
    row("field metadata of a window",
        "SELECT HelpContextID, ToolTipText, TabNumber, FieldName, DisableOn,  FieldSize FROM FormFieldsDisabled "
        "WHERE FormName = 'frmOhms'",
        true);
    // The OR on TabNumber cannot be allowed to turn the look-up into a full read: FormName must
    // still drive the search, and the rows must leave the index in FieldSequence order.
    row("required fields of a slot",
        "SELECT * FROM FormFieldsDisabled WHERE FormName='frmOhms' AND (TabNumber=0 OR isnull(TabNumber)) ORDER BY FieldSequence;",
        true);
    row("case pins", "SELECT * FROM CaseStyles WHERE Case = 'TO220' AND Style =1", true);
    // With no WHERE clause there is nothing to search for, so reading every entry is accepted as
    // long as an index supplies the order.
    row("LED list", "SELECT ID, Description FROM LEDs ORDER BY Description", false);
    row("power supply list", "SELECT * FROM PowerSupplies ORDER BY Description;", false);
    row("regulator list", "SELECT ID, Model + ' - ' + Description AS Regulator FROM Regulators ORDER BY Model, Description", false);
    row("resistor list report", "SELECT Value FROM Resistors ORDER BY Value ", false);
    row("capacitor list report", "SELECT * FROM Capacitors ORDER BY Value ", false);
}

void tst_CatalogueQueries::lookUpsUseAnIndex()
{
    QFETCH(QString, sql);
    QFETCH(bool, lookUp);
    ProgramFolder folder;
    auto db = folder.open();
    // SQLite only describes how it would run the statement and does not run it. The native call
    // takes SQLite text, so the Access query has to be translated here first.
    Recordset plan = db->queryNative(QStringLiteral("EXPLAIN QUERY PLAN ") + translateAccessSql(sql, SqlDialect::Local));
    QStringList steps;
    for (; !plan.eof(); plan.moveNext())
        steps << plan.field(QStringLiteral("detail")).toString();
    const QString text = steps.join(QStringLiteral(" | "));
    // With no steps the loop below would have nothing to check and the test would pass without
    // having seen a plan.
    QVERIFY2(!steps.isEmpty(), qPrintable(sql));
    for (const QString &step : std::as_const(steps)) {
        // SQLite names the index in a step in one of these two forms; the covering form means the
        // table itself is not read. A plain table scan contains neither and fails.
        QVERIFY2(step.contains(QStringLiteral(" USING INDEX ")) || step.contains(QStringLiteral(" USING COVERING INDEX ")),
                 qPrintable(text));
        // SEARCH means that SQLite goes straight to the matching entries, SCAN that it reads all
        // of them. A scan through an index passes the check above but is not good enough for a
        // look-up.
        if (lookUp)
            QVERIFY2(step.startsWith(QStringLiteral("SEARCH ")), qPrintable(text));
    }
    QVERIFY2(!text.contains(QStringLiteral("TEMP B-TREE")), qPrintable(text));
}

// These tests show no windows, so a plain core application object is enough and no display is
// needed.
QTEST_GUILESS_MAIN(tst_CatalogueQueries)
#include "tst_CatalogueQueries.moc"
