// The date ranges of the report menu: every date-range code on fixed days, the
// fiscal year of the settings row (and without its column), the period words,
// labels and the dates prepared for the codes without a rule of their own.
#include "core/ReportDates.h"
#include "core/DataAccess.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

// Checks date arithmetic against fixed calendars: a table of rows gives a code, a day and the
// expected dates, and the slot of the same name runs the function on each row. The day is passed
// in as an argument, so results don't depend on when the tests run. The fiscal year comes from the
// INIFile row instead, so those tests first write a month through the working connection in
// app().db and then call the function. ProgramFolder supplies that database and records the
// messages and program endings the tests look at afterwards.
QDate d(int year, int month, int day)
{
    return QDate(year, month, day);
}

// What a test's calendars show before a code is applied.
const CalendarDates Shown{QDate(2000, 6, 10), QDate(2000, 6, 20)};

}  // namespace

// Qt Test calls init before and cleanup after every data row as well as every plain test, so a
// month set or a table dropped by one case is gone with its ProgramFolder. Functions above the
// private slots are helpers and are not run as tests.
class tst_ReportDates : public QObject
{
    Q_OBJECT

    ProgramFolder *m_folder = nullptr;

    // The working connection on the folder's database, as the windows query it.
    void useFolderDatabase()
    {
        // The functions under test take no connection; they query through app().db, so it must be
        // filled before any of them is called.
        app().db.DbType = 2;
        app().db.DbConnection = m_folder->open();
    }

    // There is no WHERE, so every row of INIFile gets the month. It needs the working connection,
    // hence a call only after useFolderDatabase. An empty QVariant stands for a settings row
    // without a month.
    void setFiscalMonth(const QVariant &month)
    {
        app().db.DbConnection->execute(QStringLiteral("UPDATE INIFile SET FYStartMonth = ?"), {month});
    }

private slots:
    void init()
    {
        m_folder = new ProgramFolder;
        useFolderDatabase();
    }

    void cleanup()
    {
        delete m_folder;
        m_folder = nullptr;
    }

    // The values of a row are matched to the columns by position and type, so a new column means
    // changing every row. The number that opens a row's name is the code it tests.
    void dateRange_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("fiscalMonth");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");

        QTest::newRow("0 today") << 0 << 1 << d(2024, 3, 15) << d(2024, 3, 15) << d(2024, 3, 15);
        QTest::newRow("1 yesterday, back into February of a leap year") << 1 << 1 << d(2024, 3, 1) << d(2024, 2, 29) << d(2024, 2, 29);
        QTest::newRow("2 tomorrow, into the next year") << 2 << 1 << d(2023, 12, 31) << d(2024, 1, 1) << d(2024, 1, 1);
        // Weeks run from Monday to Sunday. 17 March 2024 is a Sunday, so it closes the week begun
        // on the 11th; a week starting on Sunday would give the 17th to the 23rd.
        QTest::newRow("10 on a Sunday: the Monday six days before") << 10 << 1 << d(2024, 3, 17) << d(2024, 3, 11) << d(2024, 3, 17);
        QTest::newRow("10 on a Monday") << 10 << 1 << d(2024, 3, 11) << d(2024, 3, 11) << d(2024, 3, 17);
        QTest::newRow("10 on a Wednesday across a month") << 10 << 1 << d(2024, 5, 1) << d(2024, 4, 29) << d(2024, 5, 5);
        // Seven days back from the 15th is the 8th, and with both ends counted that makes eight
        // days.
        QTest::newRow("11 eight days ending today") << 11 << 1 << d(2024, 3, 15) << d(2024, 3, 8) << d(2024, 3, 15);
        // The range starts at today plus 7 (the 22nd) and ends at today plus 14 (the 29th), so
        // today itself is outside it.
        QTest::newRow("12 eight days from a week ahead") << 12 << 1 << d(2024, 3, 15) << d(2024, 3, 22) << d(2024, 3, 29);
        QTest::newRow("20 on 29 February") << 20 << 1 << d(2024, 2, 29) << d(2024, 2, 1) << d(2024, 2, 29);
        QTest::newRow("20 on a month's last day") << 20 << 1 << d(2023, 4, 30) << d(2023, 4, 1) << d(2023, 4, 30);
        // There is no 31 February, so the end can't be found by keeping the day number: the month
        // before 31 March ends on the 29th in 2024 and on the 28th in 2023.
        QTest::newRow("21 on 31 March of a leap year") << 21 << 1 << d(2024, 3, 31) << d(2024, 2, 1) << d(2024, 2, 29);
        QTest::newRow("21 on 31 March of another year") << 21 << 1 << d(2023, 3, 31) << d(2023, 2, 1) << d(2023, 2, 28);
        QTest::newRow("21 in January: December before") << 21 << 1 << d(2024, 1, 15) << d(2023, 12, 1) << d(2023, 12, 31);
        QTest::newRow("22 on 31 January") << 22 << 1 << d(2024, 1, 31) << d(2024, 2, 1) << d(2024, 2, 29);
        QTest::newRow("22 in December: January after") << 22 << 1 << d(2023, 12, 31) << d(2024, 1, 1) << d(2024, 1, 31);
        QTest::newRow("30 this year") << 30 << 1 << d(2024, 2, 29) << d(2024, 1, 1) << d(2024, 12, 31);
        QTest::newRow("31 last year") << 31 << 1 << d(2024, 2, 29) << d(2023, 1, 1) << d(2023, 12, 31);
        QTest::newRow("32 next year") << 32 << 1 << d(2024, 2, 29) << d(2025, 1, 1) << d(2025, 12, 31);
        QTest::newRow("40 fiscal year from January") << 40 << 1 << d(2024, 2, 29) << d(2024, 1, 1) << d(2024, 12, 31);
        QTest::newRow("41 fiscal year from January") << 41 << 1 << d(2024, 2, 29) << d(2023, 1, 1) << d(2023, 12, 31);
        QTest::newRow("42 fiscal year from January") << 42 << 1 << d(2024, 2, 29) << d(2025, 1, 1) << d(2025, 12, 31);
        // In February the July of the same year is still to come, so the fiscal year began in July
        // 2023 and ends on the day before 1 July 2024.
        QTest::newRow("40 fiscal year from July, before July") << 40 << 7 << d(2024, 2, 29) << d(2023, 7, 1) << d(2024, 6, 30);
        QTest::newRow("40 fiscal year from July, in July") << 40 << 7 << d(2024, 7, 15) << d(2024, 7, 1) << d(2025, 6, 30);
        // The current fiscal year began on 1 July 2023; the previous one is a whole year earlier,
        // not simply the calendar year 2023.
        QTest::newRow("41 fiscal year from July") << 41 << 7 << d(2024, 2, 29) << d(2022, 7, 1) << d(2023, 6, 30);
        QTest::newRow("42 fiscal year from July") << 42 << 7 << d(2024, 2, 29) << d(2024, 7, 1) << d(2025, 6, 30);
        QTest::newRow("90 everything up to today") << 90 << 1 << d(2024, 3, 15) << d(1900, 1, 1) << d(2024, 3, 15);
        // Codes without a rule hand back the dates passed in. 5 does have a rule in ResetDates, so
        // the two functions differ for the same code.
        QTest::newRow("5 keeps the calendars") << 5 << 1 << d(2024, 3, 15) << Shown.start << Shown.end;
        QTest::newRow("43 keeps the calendars") << 43 << 1 << d(2024, 3, 15) << Shown.start << Shown.end;
        QTest::newRow("99 keeps the calendars") << 99 << 1 << d(2024, 3, 15) << Shown.start << Shown.end;
        QTest::newRow("-1 keeps the calendars") << -1 << 1 << d(2024, 3, 15) << Shown.start << Shown.end;
    }

    void dateRange()
    {
        QFETCH(int, code);
        QFETCH(int, fiscalMonth);
        QFETCH(QDate, today);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        // The month has to be in the table before the call, since DateRangeDates gets no month as
        // an argument.
        setFiscalMonth(fiscalMonth);
        const CalendarDates dates = DateRangeDates(code, today, Shown);
        QCOMPARE(dates.start, start);
        QCOMPARE(dates.end, end);
        // A failing settings query could still leave plausible dates, so the test also demands
        // that no message came up.
        QVERIFY(m_folder->dialogs().shown.isEmpty());
    }

    void fiscalYearStart_data()
    {
        QTest::addColumn<QVariant>("month");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("January") << QVariant(1) << d(2024, 3, 15) << "01/01/2024";
        QTest::newRow("July, 15 March") << QVariant(7) << d(2024, 3, 15) << "07/01/2023";
        QTest::newRow("July, 15 July") << QVariant(7) << d(2024, 7, 15) << "07/01/2024";
        // This row and the next are the two sides of the boundary: 30 June still belongs to the
        // year begun in 2023, 1 July opens the new one.
        QTest::newRow("July, 30 June") << QVariant(7) << d(2024, 6, 30) << "07/01/2023";
        QTest::newRow("July, 1 July") << QVariant(7) << d(2024, 7, 1) << "07/01/2024";
        QTest::newRow("December, 30 November") << QVariant(12) << d(2024, 11, 30) << "12/01/2023";
        QTest::newRow("no month: the calendar year") << QVariant() << d(2024, 8, 15) << "01/01/2024";
    }

    void fiscalYearStart()
    {
        QFETCH(QVariant, month);
        QFETCH(QDate, date);
        QFETCH(QString, text);
        setFiscalMonth(month);
        QCOMPARE(FYStartDateText(date), text);
        // The text and the date form must agree. Parsing with a fixed pattern keeps the comparison
        // independent of the machine's locale.
        QCOMPARE(GetFYStartDate(date), QDate::fromString(text, QStringLiteral("MM/dd/yyyy")));
    }

    // A settings table without the FYStartMonth column: the calendar year, and
    // no error reaches the user.
    void fiscalYearWithoutTheColumn()
    {
        auto db = m_folder->open();
        // July makes the result telling: were the month still read, 15 March 2024 would give 1
        // July 2023 and not the expected 1 January 2024.
        setFiscalMonth(7);
        // SQLite keeps the CREATE TABLE text of each table in sqlite_master; editing that text
        // rebuilds the table with its other columns unchanged.
        Recordset create = db->queryNative(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'INIFile'"));
        QString sql = create.field(0).toString();
        // An open query on the database can keep SQLite from dropping a table, so the result is
        // closed before the rebuild.
        create.close();
        QVERIFY(sql.contains(QLatin1String("FYStartMonth")));
        sql.replace(QLatin1String("FYStartMonth"), QLatin1String("SpareMonth"));
        sql.replace(QLatin1String("INIFile"), QLatin1String("INIFileRebuilt"));
        db->executeNative(sql);
        // SELECT * copies by position, so the 7 lands in SpareMonth. The old table can be dropped
        // only after this, and its name must be free before the rename.
        db->executeNative(QStringLiteral("INSERT INTO INIFileRebuilt SELECT * FROM INIFile"));
        db->executeNative(QStringLiteral("DROP TABLE INIFile"));
        db->executeNative(QStringLiteral("ALTER TABLE INIFileRebuilt RENAME TO INIFile"));
        // Both handles are let go before the shared connections are released, and only then is the
        // database opened again, so the calls below query through a connection made after the
        // rebuild.
        db.reset();
        app().db.DbConnection.reset();
        Connection::releaseSharedConnections();
        useFolderDatabase();

        QCOMPARE(GetFYStartDate(d(2024, 3, 15)), d(2024, 1, 1));
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE(DateRangeDates(40, d(2024, 3, 15), Shown), (CalendarDates{d(2024, 1, 1), d(2024, 12, 31)}));
        QCOMPARE(DateRangeDates(41, d(2024, 3, 15), Shown), (CalendarDates{d(2023, 1, 1), d(2023, 12, 31)}));
        QVERIFY(m_folder->dialogs().shown.isEmpty());
        QVERIFY(m_folder->endings.isEmpty());
    }

    // Any other failure of the query is fatal, under the routine's label.
    void fiscalYearWithoutTheTableIsFatal()
    {
        app().db.DbConnection->execute(QStringLiteral("DROP TABLE INIFile"));
        // The fatal message waits for an answer; Cancel ends the program without showing the log.
        m_folder->dialogs().otherwise = Msg::AnswerCancel;
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, GetFYStartDate(d(2024, 3, 15)));
        QVERIFY(m_folder->dialogs().shown.value(0).text.startsWith(QStringLiteral("Unexpected Error in GetFYStartDate")));
    }

    // dateUse is 0 for no dates, 1 for the start, 2 for the end and 3 for both. The word follows
    // the tens of the code: 9 gives Date, 10 Week, 21 Month, 30 Year and 49 Fiscal Year.
    void periodWordsAndLabels_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("dateUse");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("startLabel");  // "-": the labels stay as they are
        QTest::addColumn<QString>("endLabel");
        QTest::newRow("date, start only") << 0 << 1 << "Date" << "Report for Date of:" << "Report for Date of:";
        QTest::newRow("date 9, end only") << 9 << 2 << "Date" << "Report for Date ending:" << "Report for Date ending:";
        QTest::newRow("week, end only") << 10 << 2 << "Week" << "Report for Week ending:" << "Report for Week ending:";
        QTest::newRow("month, start only") << 21 << 1 << "Month" << "Report for Month of:" << "Report for Month of:";
        QTest::newRow("year, both") << 30 << 3 << "Year" << "Begin Report on:" << "Report on Records Through:";
        QTest::newRow("fiscal year, start only") << 49 << 1 << "Fiscal Year" << "Report for Fiscal Year of:"
                                                 << "Report for Fiscal Year of:";
        // An empty word leaves its two surrounding blanks in the label, which is why there is a
        // double blank before "of:".
        QTest::newRow("other code, start only") << 90 << 1 << "" << "Report for  of:" << "Report for  of:";
        // In C++ -5 / 10 is 0, so a bare division by ten would put this code among the dates; the
        // row expects no word.
        QTest::newRow("negative code") << -5 << 2 << "" << "Report for  ending:" << "Report for  ending:";
        QTest::newRow("no dates: unchanged") << 20 << 0 << "Month" << "-" << "-";
    }

    void periodWordsAndLabels()
    {
        QFETCH(int, code);
        QFETCH(int, dateUse);
        QFETCH(QString, word);
        QFETCH(QString, startLabel);
        QFETCH(QString, endLabel);
        QCOMPARE(PeriodWord(code), word);
        const auto labels = CalendarLabelTexts(code, dateUse);
        if (startLabel == QLatin1String("-")) {
            QVERIFY(!labels);
            return;
        }
        // QVERIFY leaves the function when it fails, so the labels are not dereferenced when there
        // are none.
        QVERIFY(labels);
        QCOMPARE(labels->start, startLabel);
        QCOMPARE(labels->end, endLabel);
    }

    // Shown is 10 to 20 June 2000 while today is 15 March 2024, so the year of an expected date
    // tells whether it came from the calendars or from today.
    void resetDates_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("dateUse");
        QTest::addColumn<bool>("startShown");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        const QDate today = d(2024, 3, 15);
        // A start calendar that is shown outweighs dateUse: the same code with dateUse 3 leaves
        // both dates alone when startShown is false, two rows below.
        QTest::newRow("5, start shown: start from the end") << 5 << 3 << true << Shown.end << Shown.end;
        QTest::newRow("5, start only: start from the end") << 5 << 1 << false << Shown.end << Shown.end;
        QTest::newRow("5, both dates: unchanged") << 5 << 3 << false << Shown.start << Shown.end;
        QTest::newRow("0 hidden: everything up to today") << 0 << 1 << false << d(1900, 1, 1) << today;
        // Seven days counted with both ends: 20 June less 6 is 14 June. The weekday plays no part,
        // unlike code 10 of DateRangeDates.
        QTest::newRow("15: the week ending on the end date") << 15 << 2 << false << d(2000, 6, 14) << Shown.end;
        QTest::newRow("15, both dates: unchanged") << 15 << 3 << false << Shown.start << Shown.end;
        QTest::newRow("25: the start date's month") << 25 << 1 << false << d(2000, 6, 1) << d(2000, 6, 30);
        QTest::newRow("35: the end date's year") << 35 << 2 << false << d(2000, 1, 1) << d(2000, 12, 31);
        // The test sets no fiscal month, so this row relies on the folder's settings giving a year
        // that starts in January.
        QTest::newRow("45: this fiscal year") << 45 << 1 << false << d(2024, 1, 1) << d(2024, 12, 31);
        QTest::newRow("45, both dates: unchanged") << 45 << 3 << false << Shown.start << Shown.end;
        QTest::newRow("90: everything up to today") << 90 << 3 << false << d(1900, 1, 1) << today;
        QTest::newRow("50: unchanged") << 50 << 1 << false << Shown.start << Shown.end;
    }

    void resetDates()
    {
        QFETCH(int, code);
        QFETCH(int, dateUse);
        QFETCH(bool, startShown);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        // The day must stay the same as today in resetDates_data, which the expected dates were
        // worked out from.
        const CalendarDates dates = ResetDates(code, dateUse, startShown, Shown, d(2024, 3, 15));
        QCOMPARE(dates.start, start);
        QCOMPARE(dates.end, end);
    }
};

QTEST_MAIN(tst_ReportDates)
#include "tst_ReportDates.moc"
