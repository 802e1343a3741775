// Access-style SQL written for the local engine and for MariaDB.
#include "core/AccessSql.h"

#include <QtTest>

using namespace kv;

// Compares whole output strings, so spacing and letter case count as well as meaning. The optional
// look-ups add knowledge in steps: without them only literals reveal text, a column look-up adds
// the types of columns, and a table look-up adds the spelling of table names.
class tst_AccessSql : public QObject
{
    Q_OBJECT

private slots:
    void translate_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("local");
        QTest::newRow("boolean literals and reserved column")
            << "SELECT * FROM Buttons WHERE FormName = 'MainMenu' AND IsActive = TRUE ORDER BY Index"
            << "SELECT * FROM Buttons WHERE FormName = 'MainMenu' AND IsActive = 1 ORDER BY \"Index\"";
        QTest::newRow("false in any case") << "SELECT ID FROM T WHERE x=false" << "SELECT ID FROM T WHERE x=0";
        // TOP stands at the front and LIMIT at the end, so the count has to be carried past ORDER
        // BY. Value is quoted wherever it stands as a bare column.
        QTest::newRow("top n becomes limit") << "SELECT Top 1 Value, Description FROM Wattage WHERE Value >= 0.5 ORDER BY Value"
                                             << "SELECT \"Value\", Description FROM Wattage WHERE \"Value\" >= 0.5 ORDER BY \"Value\" LIMIT 1";
        QTest::newRow("closing semicolon dropped") << "SELECT Value FROM Resistors WHERE Value >= 4375 ORDER BY Value;"
                                                   << "SELECT \"Value\" FROM Resistors WHERE \"Value\" >= 4375 ORDER BY \"Value\"";
        QTest::newRow("text join with +") << "SELECT ID, Model + ' - ' + Description AS Regulator FROM Regulators"
                                          << "SELECT ID, Model || ' - ' || Description AS Regulator FROM Regulators";
        // The literal comes third, yet the "+" between a and b changes too. The operator can be
        // chosen only once the whole chain has been read.
        QTest::newRow("+ chain spreads from a literal") << "SELECT a + b + ' ' + c AS x FROM T"
                                                        << "SELECT a || b || ' ' || c AS x FROM T";
        QTest::newRow("numeric + kept") << "SELECT Value + 1 AS v FROM T" << "SELECT \"Value\" + 1 AS v FROM T";
        // Unlike "+", "&" needs no text operand to count as a join.
        QTest::newRow("& joins") << "SELECT First & Last FROM T" << "SELECT First || Last FROM T";
        QTest::newRow("literal untouched") << "SELECT * FROM T WHERE Name = 'True & Top 1 + Index'"
                                           << "SELECT * FROM T WHERE Name = 'True & Top 1 + Index'";
        QTest::newRow("quote doubled in literal") << "SELECT * FROM T WHERE Name = 'Ohm''s'" << "SELECT * FROM T WHERE Name = 'Ohm''s'";
        // Double quotes mark names in the output, so text written in them must move to single
        // quotes or it would be read as a column.
        QTest::newRow("double-quoted text is a literal") << "SELECT * FROM T WHERE Name = \"x\"" << "SELECT * FROM T WHERE Name = 'x'";
        QTest::newRow("brackets quote a name") << "SELECT [Iadj(R2)], [Case] FROM Regulators"
                                               << "SELECT \"Iadj(R2)\", \"Case\" FROM Regulators";
        // By default MariaDB does not accept a blank between a built-in function such as COUNT and
        // its parenthesis.
        QTest::newRow("blank before a function's parenthesis") << "SELECT COUNT (ReportName) as RCNT FROM REPORTS"
                                                               << "SELECT COUNT(ReportName) as RCNT FROM REPORTS";
        // The test gets parentheses of its own inside the ones already there, so it stays one
        // operand whatever stands around it.
        QTest::newRow("isnull as a test") << "SELECT * FROM F WHERE (TabNumber=0 OR isnull(TabNumber))"
                                          << "SELECT * FROM F WHERE (TabNumber=0 OR (TabNumber IS NULL))";
        // The argument is an expression and is carried over whole up to its matching parenthesis.
        // Its "+" has no text operand and stays an addition.
        QTest::newRow("isnull of an expression") << "SELECT * FROM F WHERE ISNULL (a + 1) AND b=TRUE"
                                                 << "SELECT * FROM F WHERE (a + 1 IS NULL) AND b=1";
        QTest::newRow("case column compared") << "SELECT * FROM CaseStyles WHERE Case = 'TO-220' AND Style =1"
                                              << "SELECT * FROM CaseStyles WHERE \"Case\" = 'TO-220' AND Style =1";
        // After a dot the word can only be a column name, so it needs no quotes, unlike the bare
        // Value in the rows above.
        QTest::newRow("qualified name not quoted") << "SELECT t.Value FROM T t" << "SELECT t.Value FROM T t";
    }

    void translate()
    {
        QFETCH(QString, sql);
        QFETCH(QString, local);
        // Both dialects must give the same text. MariaDB reads || as a join only under
        // PIPES_AS_CONCAT and double quotes as names only under ANSI_QUOTES, so the result relies
        // on a connection with those modes.
        QCOMPARE(translateAccessSql(sql, SqlDialect::Local), local);
        QCOMPARE(translateAccessSql(sql, SqlDialect::MariaDb), local);
    }

    // MariaDB reads a backslash in a literal as an escape: there it is doubled,
    // so the literal keeps its text and ends where it ends.
    void backslashInLiteral_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("mariadb");
        // Each pair of backslashes in the source is one in the SQL. The literal here ends in a
        // backslash; left single, MariaDB would take it together with the closing quote as an
        // escaped quote and read on past the end of the text.
        QTest::newRow("folder path") << "SELECT * FROM T WHERE Folder = 'C:\\Kelvane\\'"
                                     << "SELECT * FROM T WHERE Folder = 'C:\\Kelvane\\'"
                                     << "SELECT * FROM T WHERE Folder = 'C:\\\\Kelvane\\\\'";
        QTest::newRow("backslash before a quote") << "SELECT 'a\\' + 'b' AS x FROM T"
                                                  << "SELECT 'a\\' || 'b' AS x FROM T"
                                                  << "SELECT 'a\\\\' || 'b' AS x FROM T";
        // The SQL holds a backslash and the letter n, not a line break. Two changes meet here: the
        // quotes become single and, for MariaDB, the backslash is doubled.
        QTest::newRow("double-quoted text") << "SELECT * FROM T WHERE Name = \"\\n\""
                                            << "SELECT * FROM T WHERE Name = '\\n'"
                                            << "SELECT * FROM T WHERE Name = '\\\\n'";
    }

    void backslashInLiteral()
    {
        QFETCH(QString, sql);
        QFETCH(QString, local);
        QFETCH(QString, mariadb);
        QCOMPARE(translateAccessSql(sql, SqlDialect::Local), local);
        // For other ODBC databases "+" and single backslashes stay, so the first two rows come
        // back as they went in. Only the double-quoted literal is rewritten, and with nothing else
        // to change it equals the local text.
        QCOMPARE(translateAccessSql(sql, SqlDialect::Odbc), sql.contains(QLatin1Char('"')) ? local : sql);
        QCOMPARE(translateAccessSql(sql, SqlDialect::MariaDb), mariadb);
    }

    // "+" between columns the schema declares as text joins them; between
    // numbers it adds.
    void textColumnsJoin_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("local");
        QTest::newRow("two text columns") << "SELECT Top 2 Model + Description AS J FROM Regulators ORDER BY ID"
                                          << "SELECT Model || Description AS J FROM Regulators ORDER BY ID LIMIT 2";
        QTest::newRow("numbers add") << "SELECT ID + Vout AS s FROM Regulators" << "SELECT ID + Vout AS s FROM Regulators";
        // One text operand is enough to make a join, even beside a Long column.
        QTest::newRow("text column with a number column") << "SELECT Model + ID FROM Regulators" << "SELECT Model || ID FROM Regulators";
        // The alias r has to be traced back to Regulators before the type of its columns can be
        // looked up.
        QTest::newRow("qualified and aliased") << "SELECT r.Model + r.Description FROM Regulators r"
                                               << "SELECT r.Model || r.Description FROM Regulators r";
        QTest::newRow("bracketed names") << "SELECT [Model] + [Case] FROM Regulators" << "SELECT \"Model\" || \"Case\" FROM Regulators";
        // Vout is a number in one table and Style is text in the other, so unqualified names must
        // be sought in the joined table as well as the first.
        QTest::newRow("joined table") << "SELECT Vout + Style FROM Regulators INNER JOIN CaseStyles ON Regulators.ID = CaseStyles.ID"
                                      << "SELECT Vout || Style FROM Regulators INNER JOIN CaseStyles ON Regulators.ID = CaseStyles.ID";
        QTest::newRow("unknown table keeps +") << "SELECT Model + Description FROM Other" << "SELECT Model + Description FROM Other";
        // Each select item is a chain of its own: the join inside the parentheses does not turn ID
        // + 1 into one.
        QTest::newRow("inside parentheses") << "SELECT (Model + Description) AS J, ID + 1 AS K FROM Regulators"
                                            << "SELECT (Model || Description) AS J, ID + 1 AS K FROM Regulators";
        QTest::newRow("a sum beside a join") << "SELECT ID + Vout, Model + Description FROM Regulators WHERE ID + 1 = 2"
                                             << "SELECT ID + Vout, Model || Description FROM Regulators WHERE ID + 1 = 2";
        // Model is text, but here it is only an argument. The type of what len() returns is not
        // looked up, so the "+" stays.
        QTest::newRow("function result is no column") << "SELECT len(Model) + ID FROM Regulators"
                                                      << "SELECT len(Model) + ID FROM Regulators";
    }

    void textColumnsJoin()
    {
        QFETCH(QString, sql);
        QFETCH(QString, local);
        // The keys are lower case because the look-up lowers the column name before searching; a
        // key with capitals would never be found.
        const QMap<QString, FieldType> regulators = {{QStringLiteral("id"), FieldType::Long}, {QStringLiteral("model"), FieldType::Text},
                                                     {QStringLiteral("description"), FieldType::Text}, {QStringLiteral("vout"), FieldType::Double},
                                                     {QStringLiteral("case"), FieldType::Text}};
        const QMap<QString, FieldType> caseStyles = {{QStringLiteral("style"), FieldType::Text}};
        // Returns no type for an unknown table or column, which leaves "+" as an addition unless
        // another term is text. The maps are captured by reference and outlive the calls below.
        const ColumnTypeLookup lookup = [&](const QString &table, const QString &column) -> std::optional<FieldType> {
            const QMap<QString, FieldType> *columns = table.compare(QLatin1String("Regulators"), Qt::CaseInsensitive) == 0 ? &regulators
                                                      : table.compare(QLatin1String("CaseStyles"), Qt::CaseInsensitive) == 0 ? &caseStyles
                                                                                                                               : nullptr;
            if (!columns || !columns->contains(column.toLower()))
                return std::nullopt;
            return columns->value(column.toLower());
        };
        QCOMPARE(translateAccessSql(sql, SqlDialect::Local, lookup), local);
        QCOMPARE(translateAccessSql(sql, SqlDialect::MariaDb, lookup), local);
    }

    // Access stores True as -1: a Boolean column compared with -1 (as CleanSQL
    // writes TRUE for MySQL) is compared as true; other columns keep -1.
    void accessTrueOnBooleanColumns_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("translated");
        // TRUE is written as 1 for these engines, so a comparison with -1 would miss such rows.
        // "<> 0" matches a true value stored either as 1 or as -1.
        QTest::newRow("boolean column") << "SELECT * FROM Buttons WHERE FormName = 'MainMenu' AND IsActive = -1"
                                        << "SELECT * FROM Buttons WHERE FormName = 'MainMenu' AND IsActive <> 0";
        QTest::newRow("blank after minus is no -1") << "SELECT * FROM Buttons WHERE IsActive = - 1"
                                                    << "SELECT * FROM Buttons WHERE IsActive = - 1";
        QTest::newRow("number column keeps -1") << "SELECT * FROM Buttons WHERE ID = -1" << "SELECT * FROM Buttons WHERE ID = -1";
        // The number has to be matched whole; taking just its first digit would turn this into "<>
        // 0" followed by a stray 0.
        QTest::newRow("-10 is no -1") << "SELECT * FROM Buttons WHERE IsActive = -10" << "SELECT * FROM Buttons WHERE IsActive = -10";
        QTest::newRow("text -1 untouched") << "SELECT * FROM Buttons WHERE FormName = '-1'" << "SELECT * FROM Buttons WHERE FormName = '-1'";
    }

    void accessTrueOnBooleanColumns()
    {
        QFETCH(QString, sql);
        QFETCH(QString, translated);
        const ColumnTypeLookup lookup = [](const QString &table, const QString &column) -> std::optional<FieldType> {
            if (table.compare(QLatin1String("Buttons"), Qt::CaseInsensitive) != 0)
                return std::nullopt;
            if (column.compare(QLatin1String("IsActive"), Qt::CaseInsensitive) == 0)
                return FieldType::Boolean;
            if (column.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
                return FieldType::Long;
            if (column.compare(QLatin1String("FormName"), Qt::CaseInsensitive) == 0)
                return FieldType::Text;
            return std::nullopt;
        };
        QCOMPARE(translateAccessSql(sql, SqlDialect::MariaDb, lookup), translated);
        QCOMPARE(translateAccessSql(sql, SqlDialect::Local, lookup), translated);
    }

    // With a table-name look-up the names after FROM, JOIN, INTO and UPDATE
    // take the database's spelling; names it does not know stay as written.
    void tableNamesSpelledAsTheDatabase()
    {
        // Finds the name whatever its case and returns the stored spelling, or an empty string for
        // an unknown table. The spelling matters where MariaDB keeps table names case-sensitive,
        // as it commonly does on Linux.
        const TableNameLookup spelling = [](const QString &table) {
            const QStringList known = {QStringLiteral("INIFile"), QStringLiteral("Reports"), QStringLiteral("CaseStyles")};
            for (const QString &name : known)
                if (name.compare(table, Qt::CaseInsensitive) == 0)
                    return name;
            return QString();
        };
        // REPORTS follows FROM and is respelled, while 'INIFILE' is a literal and keeps its
        // capitals although it matches a known table. The empty braces pass no column look-up.
        QCOMPARE(translateAccessSql(QStringLiteral("SELECT COUNT(ReportName) as RCNT FROM REPORTS WHERE ReportForm = 'INIFILE'"),
                                    SqlDialect::MariaDb, {}, spelling),
                 QStringLiteral("SELECT COUNT(ReportName) as RCNT FROM Reports WHERE ReportForm = 'INIFILE'"));
        // A list after FROM is followed across its commas, and the alias c is left alone. The
        // bracketed name is respelled and stays quoted; Other is unknown and unchanged.
        QCOMPARE(translateAccessSql(QStringLiteral("SELECT * FROM [inifile], casestyles c, Other"), SqlDialect::MariaDb, {}, spelling),
                 QStringLiteral("SELECT * FROM \"INIFile\", CaseStyles c, Other"));
        QCOMPARE(translateAccessSql(QStringLiteral("UPDATE INIFILE SET Version = '1'"), SqlDialect::MariaDb, {}, spelling),
                 QStringLiteral("UPDATE INIFile SET Version = '1'"));
    }

    // A chain of many "+" is read as one chain: one text term makes every "+"
    // of it a join; without one every "+" stays an addition.
    void longChains_data()
    {
        QTest::addColumn<bool>("withText");
        QTest::newRow("numbers only") << false;
        QTest::newRow("a literal at the end") << true;
    }

    void longChains()
    {
        QFETCH(bool, withText);
        // Long enough that a parser calling itself for each term could exhaust the stack, and one
        // rescanning the chain at each "+" would take noticeably long.
        const int terms = 20000;
        QStringList items;
        for (int n = 0; n < terms; ++n)
            items << QStringLiteral("c%1").arg(n);
        // Placed last so that the choice for the first "+" depends on the 20001st term. The c
        // columns have no known type, as no look-up is passed.
        if (withText)
            items << QStringLiteral("'x'");
        const QString sql = QStringLiteral("SELECT ") + items.join(QStringLiteral(" + ")) + QStringLiteral(" AS j FROM T");
        const QString out = translateAccessSql(sql, SqlDialect::Local);
        const QString join = withText ? QStringLiteral(" || ") : QStringLiteral(" + ");
        QCOMPARE(out, QStringLiteral("SELECT ") + items.join(join) + QStringLiteral(" AS j FROM T"));
    }

    void otherOdbcDatabasesGetTheTextUnchanged()
    {
        const QString sql = QStringLiteral("SELECT Top 1 [Value] FROM T WHERE IsActive = TRUE");
        // One change is still made: brackets become double quotes. Top 1 and TRUE stay, where the
        // local dialect would write LIMIT 1 and 1.
        QCOMPARE(translateAccessSql(sql, SqlDialect::Odbc), QStringLiteral("SELECT Top 1 \"Value\" FROM T WHERE IsActive = TRUE"));
    }
};

// Translation needs no window, so the program runs without a GUI application and therefore without
// a display.
QTEST_GUILESS_MAIN(tst_AccessSql)
#include "tst_AccessSql.moc"
