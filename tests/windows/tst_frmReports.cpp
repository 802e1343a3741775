// The report menu: the reports of the calling window, the toolbar and menus,
// the calendars of each date use and range, the messages, the output entries
// and the ways in from the main menu and the capacitor window.
#include "windows/frmReports.h"
#include "app/MainMenu.h"
#include "core/ControlDatabase.h"
#include "core/DataAccess.h"
#include "core/RunLog.h"
#include "core/WorkingConnection.h"
#include "forms/FieldState.h"
#include "platform/Clock.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

// A Sunday.
const QDate Sunday(2024, 3, 17);

QDate d(int year, int month, int day)
{
    return QDate(year, month, day);
}

// Menu entries and toolbar buttons are both actions with object names, such as mnuPDF and
// Toolbar1_pdf, so one lookup serves both. The result is null for an unknown name.
QAction *entry(QWidget *window, const QString &name)
{
    return window->findChild<QAction *>(name);
}

QComboBox *list(QWidget *window)
{
    return window->findChild<QComboBox *>(QStringLiteral("cboReportNames"));
}

QCalendarWidget *calendar(QWidget *window, const char *name)
{
    return window->findChild<QCalendarWidget *>(QLatin1String(name));
}

QString label(QWidget *window, const char *name)
{
    return window->findChild<QLabel *>(QLatin1String(name))->text();
}

// Asks for the widget's own hidden flag, not whether it can be seen on screen. A calendar inside a
// hidden frame therefore still counts as shown unless it was hidden itself.
bool shown(QWidget *window, const char *name)
{
    return !window->findChild<QWidget *>(QLatin1String(name))->isHidden();
}

QStringList entries(QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The report menu windows open now.
QList<frmReports *> reportMenus()
{
    QList<frmReports *> found;
    // A closed window stays among the top-level widgets until it is deleted, so only the visible
    // ones count as open.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<frmReports *>(w); menu && menu->isVisible())
            found << menu;
    return found;
}

// Runs `step` on the report menu once it is open (from inside its modal wait).
void whenReportMenuOpens(const std::function<void(frmReports *)> &step)
{
    // The modal window blocks the code that opens it, so the step has to be arranged beforehand.
    // The timer keeps running inside the modal event loop and looks for the window every 10
    // milliseconds.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step] {
        const QList<frmReports *> open = reportMenus();
        if (open.isEmpty())
            return;
        // Stopped before the step runs, because a step may wait for events itself and the timer
        // would then start it a second time. The timer is released with deleteLater since this
        // code runs inside its own signal.
        timer->stop();
        timer->deleteLater();
        step(open.first());
    });
    timer->start(10);
}

}  // namespace

// init and cleanup run around every test and every data row, so each starts with a new program
// folder and the same fixed date. Tests add their report rows first, then open the databases and
// the window.
class tst_frmReports : public QObject
{
    Q_OBJECT

    ProgramFolder *m_folder = nullptr;

    // A row of the report table.
    void addReport(int number, const QString &name, const QString &form, int dateRange, bool useStart, bool useEnd,
                   int level = 0, bool active = true)
    {
        // The values are bound to the placeholders in column order, with the flags stored as 0 or
        // 1. The defaults, level 0 and active, give a report that every user sees.
        m_folder->open()->executeNative(
            QStringLiteral("INSERT INTO Reports (ReportNumber, ReportName, ReportForm, IsActive, UserLevel, DateRange, "
                           "UseStartDate, UseEndDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {number, name, form, active ? 1 : 0, level, dateRange, useStart ? 1 : 0, useEnd ? 1 : 0});
    }

    // The databases open as start-up leaves them.
    void openDatabases()
    {
        // The order matters: the control database comes first, then the connection string is set
        // to this folder's own, and only then is the working connection opened with it.
        OpenControlDatabase();
        app().db.CurrentConnect = m_folder->connectString();
        QCOMPARE(rtnOpenConnection(), 0L);
    }

    frmReports *open(const QString &formName)
    {
        // The window lists the reports of the form named here, so the name must be set before the
        // window is created.
        app().reports.ReportFormName = formName;
        auto *window = new frmReports;
        // The window can close itself while loading, for instance when there is nothing to list.
        // Showing it then would bring back a window that is already on its way out.
        if (!window->unloadedAtLoad())
            window->show();
        return window;
    }

private slots:
    void init()
    {
        m_folder = new ProgramFolder;
        // Every date range is counted from today, so the clock stands still on a known day. A
        // Sunday is the telling case for week ranges, being the last day of a week that starts on
        // Monday.
        setClock([] { return QDateTime(Sunday, QTime(9, 30)); });
    }

    void cleanup()
    {
        delete m_folder;
        m_folder = nullptr;
    }

    void windowAsLoaded()
    {
        openDatabases();
        // The field list of the window that opens the menu stays its own.
        app().form.FieldNames = QStringList{QStringLiteral("txtFrequency")};
        // The name list and its count belong together, so both are set before the menu opens and
        // both are compared afterwards.
        app().form.FieldCount = 1;
        frmReports *w = open(QStringLiteral("MainMenu"));
        QCOMPARE(app().form.FieldNames, QStringList{QStringLiteral("txtFrequency")});
        QCOMPARE(app().form.FieldCount, 1);
        QCOMPARE(HelpTopic(w), 2500);
        QCOMPARE(HelpTopic(list(w)), 2501);
        QCOMPARE(HelpTopic(calendar(w, "calEndDate")), 2503);
        QCOMPARE(w->objectName(), QStringLiteral("frmReports"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Kelvane Circuit Desk - Report Menu"));
        QCOMPARE(app().program.MessageTitle, QStringLiteral("Kelvane Circuit Desk - Report Menu"));
        QCOMPARE(w->findChild<QGroupBox *>(QStringLiteral("Frame2"))->title(), QStringLiteral("Report Selection"));
        QCOMPARE(w->findChild<QGroupBox *>(QStringLiteral("Frame1"))->title(), QStringLiteral("Report Data Date Range"));
        QCOMPARE(label(w, "lblSelectReport"), QStringLiteral("Select Report:"));
        QCOMPARE(list(w)->toolTip(), QStringLiteral("Select a Report Name from List"));
        QCOMPARE(calendar(w, "calStartDate")->toolTip(), QStringLiteral("Report Start Date"));
        QCOMPARE(calendar(w, "calEndDate")->toolTip(), QStringLiteral("Report End Date"));

        // Three reports by name, none chosen, the window collapsed.
        QCOMPARE(entries(list(w)), (QStringList{"Common Emitter Amplifier Worksheet", "Standard Capacitor Values",
                                                "Standard Resistor Values"}));
        // The item data is the report number. The list is sorted by name, so its first entry is
        // report 3, and position and number must not be mixed up.
        QCOMPARE(list(w)->itemData(0).toInt(), 3);
        QCOMPARE(list(w)->currentIndex(), -1);
        QVERIFY(!w->expanded());
        QVERIFY(!shown(w, "Frame1"));
        // A window cannot be smaller than its layout allows, and that depends on the fonts of the
        // machine. The larger of the two heights is therefore the expected one.
        QCOMPARE(w->height(), std::max(frmReports::collapsedHeight(), w->minimumSizeHint().height()));
        for (const char *name : {"calStartDate", "calEndDate", "lblStartDate", "lblEndDate"})
            QVERIFY2(!shown(w, name), name);
        QCOMPARE(frmReports::collapsedHeight(), 177);
        QCOMPARE(frmReports::expandedHeight(), 430);

        // The File menu and the toolbar, every output off until a report is chosen.
        const QList<std::tuple<const char *, const char *, const char *>> menu = {
            {"mnuPrint", "&Print Report", "Ctrl+P"},
            {"mnuView", "&View Report", "Ctrl+V"},
            {"mnuPDF", "Create PDF &File", "Ctrl+F"},
            {"mnuText", "Create &Text File", "Ctrl+T"},
            {"mnuReturn", "&Return to Previous Form", "Ctrl+R"}};
        for (const auto &[name, text, keys] : menu) {
            QAction *a = entry(w, QLatin1String(name));
            QCOMPARE(a->text(), QLatin1String(text));
            QCOMPARE(a->shortcut(), QKeySequence(QLatin1String(keys)));
            QVERIFY2(a->isVisible(), name);
            // Return is the only entry that works without a report, so the expected state is
            // simply whether this is mnuReturn.
            QCOMPARE(a->isEnabled(), QLatin1String(name) == QLatin1String("mnuReturn"));
        }
        QStringList keys, tips;
        // Separators are noted as bars, so the one comparison below covers the order of the
        // buttons and their grouping.
        for (QAction *button : w->findChild<QToolBar *>(QStringLiteral("Toolbar1"))->actions()) {
            keys << (button->isSeparator() ? QStringLiteral("|") : button->property("key").toString());
            if (!button->isSeparator()) {
                tips << button->toolTip();
                QVERIFY(!button->icon().isNull());
                QCOMPARE(button->isEnabled(), button->property("key") == QLatin1String("return"));
            }
        }
        QCOMPARE(keys, (QStringList{"|", "|", "print", "view", "pdf", "text", "|", "return"}));
        QCOMPARE(tips, (QStringList{"Print Report", "View Report", "Create PDF File", "Create Text File", "Return"}));
        QCOMPARE(entry(w, QStringLiteral("mnuContents"))->text(), QStringLiteral("Help &Topics"));
        QCOMPARE(entry(w, QStringLiteral("mnuAbout"))->text(), QStringLiteral("&About Program"));
        QVERIFY(!entry(w, QStringLiteral("mnuSupport"))->isVisible());

        // A choice switches the outputs on; the toolbar runs the menu entries.
        list(w)->setCurrentIndex(1);
        // Position 1 is Standard Capacitor Values, which has report number 2.
        QCOMPARE(w->currentReport(), short(2));
        for (const char *name : {"mnuPrint", "mnuView", "mnuPDF", "mnuText", "Toolbar1_print", "Toolbar1_pdf"})
            QVERIFY2(entry(w, QLatin1String(name))->isEnabled(), name);
        // The chosen report uses no dates, so the window stays collapsed even with a selection.
        QVERIFY(!w->expanded());
    }

    // A window with one report: it is chosen at once, and the window opens as
    // its dates need.
    void oneReportChosenAtOnce_data()
    {
        QTest::addColumn<int>("dateRange");
        QTest::addColumn<bool>("useStart");
        QTest::addColumn<bool>("useEnd");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<QString>("startLabel");  // empty: hidden
        QTest::addColumn<QString>("endLabel");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        // Code 20 would give the current month, but with neither date in use the calendars hold
        // the widest range instead, from 1900 to today.
        QTest::newRow("no dates") << 20 << false << false << false << "" << "" << d(1900, 1, 1) << Sunday;
        QTest::newRow("start only, this month") << 20 << true << false << true << "Report for Month of:" << ""
                                                << d(2024, 3, 1) << d(2024, 3, 31);
        // The week runs from Monday to Sunday, so Sunday 17 March closes the week that began on 11
        // March. A week starting on Sunday would have given 17 to 23 March.
        QTest::newRow("end only, this week on a Sunday") << 10 << false << true << true << "" << "Report for Week ending:"
                                                         << d(2024, 3, 11) << d(2024, 3, 17);
        // One month back from March 2024 is February of a leap year, so the range must end on the
        // 29th.
        QTest::newRow("both, last month") << 21 << true << true << true << "Begin Report on:" << "Report on Records Through:"
                                          << d(2024, 2, 1) << d(2024, 2, 29);
        // With the test folder's settings the last fiscal year equals the calendar year 2023.
        QTest::newRow("both, last fiscal year") << 41 << true << true << true << "Begin Report on:"
                                                << "Report on Records Through:" << d(2023, 1, 1) << d(2023, 12, 31);
        QTest::newRow("both, everything") << 90 << true << true << true << "Begin Report on:" << "Report on Records Through:"
                                          << d(1900, 1, 1) << Sunday;
    }

    void oneReportChosenAtOnce()
    {
        QFETCH(int, dateRange);
        QFETCH(bool, useStart);
        QFETCH(bool, useEnd);
        QFETCH(bool, expanded);
        QFETCH(QString, startLabel);
        QFETCH(QString, endLabel);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        addReport(9, QStringLiteral("Dated Report"), QStringLiteral("frmDated"), dateRange, useStart, useEnd);
        // Belongs to the same form but is inactive. If it were listed there would be two entries,
        // and the first report would no longer be chosen at once.
        addReport(10, QStringLiteral("Inactive Report"), QStringLiteral("frmDated"), dateRange, useStart, useEnd, 0, false);
        openDatabases();
        frmReports *w = open(QStringLiteral("frmDated"));
        QCOMPARE(entries(list(w)), QStringList{"Dated Report"});
        QCOMPARE(list(w)->currentIndex(), 0);
        QCOMPARE(w->currentReport(), short(9));
        QVERIFY(entry(w, QStringLiteral("mnuView"))->isEnabled());
        QCOMPARE(w->expanded(), expanded);
        QCOMPARE(shown(w, "Frame1"), expanded);
        QCOMPARE(w->height(), std::max(expanded ? frmReports::expandedHeight() : frmReports::collapsedHeight(),
                                       w->minimumSizeHint().height()));
        // An empty label in the row means that this side is not used, so the calendar and its
        // label must both be hidden.
        QCOMPARE(shown(w, "calStartDate"), !startLabel.isEmpty());
        QCOMPARE(shown(w, "lblStartDate"), !startLabel.isEmpty());
        QCOMPARE(shown(w, "calEndDate"), !endLabel.isEmpty());
        QCOMPARE(shown(w, "lblEndDate"), !endLabel.isEmpty());
        if (!startLabel.isEmpty())
            QCOMPARE(label(w, "lblStartDate"), startLabel);
        if (!endLabel.isEmpty())
            QCOMPARE(label(w, "lblEndDate"), endLabel);
        // An end-only report labels both calendars alike, as a start-only one does.
        if (useStart != useEnd)
            QCOMPARE(label(w, "lblStartDate"), label(w, "lblEndDate"));
        // Both dates are checked even where a calendar is hidden, because the report is given both
        // of them in any case.
        QCOMPARE(calendar(w, "calStartDate")->selectedDate(), start);
        QCOMPARE(calendar(w, "calEndDate")->selectedDate(), end);
    }

    // A code without dates of its own (5) on a start-only report starts on the
    // end calendar's date, whatever another report left there.
    void dateRangeFiveStartsOnTheEndDate()
    {
        // The names begin with A and B to fix their places in the sorted list: position 0 is the
        // report for next month, position 1 the one with code 5.
        addReport(11, QStringLiteral("A Next Month"), QStringLiteral("frmDated"), 22, false, true);
        addReport(12, QStringLiteral("B Day Five"), QStringLiteral("frmDated"), 5, true, false);
        openDatabases();
        frmReports *w = open(QStringLiteral("frmDated"));
        // With two reports on the form nothing is chosen in advance, so the test decides the order
        // of the choices.
        QCOMPARE(list(w)->currentIndex(), -1);
        list(w)->setCurrentIndex(0);
        QCOMPARE(calendar(w, "calEndDate")->selectedDate(), d(2024, 4, 30));
        list(w)->setCurrentIndex(1);
        // The first report left 30 April, the end of next month, in the end calendar. Code 5 sets
        // no dates itself, so the start takes over that day and not today's 17 March.
        QCOMPARE(calendar(w, "calStartDate")->selectedDate(), d(2024, 4, 30));
        QCOMPARE(calendar(w, "calEndDate")->selectedDate(), d(2024, 4, 30));
        QVERIFY(shown(w, "calStartDate") && !shown(w, "calEndDate"));
        QCOMPARE(label(w, "lblStartDate"), QStringLiteral("Report for Date of:"));
        // Back to the first: next month again.
        list(w)->setCurrentIndex(0);
        // Choosing the first report again works out its range anew, so the 30 April left in the
        // start calendar gives way to 1 April.
        QCOMPARE(calendar(w, "calStartDate")->selectedDate(), d(2024, 4, 1));
        QVERIFY(!shown(w, "calStartDate") && shown(w, "calEndDate"));
        QCOMPARE(label(w, "lblEndDate"), QStringLiteral("Report for Month ending:"));
    }

    // With the level at 0, reports of a higher level are not listed; without a
    // UserLevel column no level counts.
    void userLevel()
    {
        // Belongs to the main menu's reports but needs level 1, so it would be the fourth entry
        // there.
        addReport(13, QStringLiteral("Manager Report"), QStringLiteral("MainMenu"), 0, false, false, 1);
        openDatabases();
        frmReports *w = open(QStringLiteral("MainMenu"));
        QVERIFY(w->usesUserLevel());
        QCOMPARE(list(w)->count(), 3);
        QVERIFY(!entries(list(w)).contains(QStringLiteral("Manager Report")));
        // The level is read each time the list is loaded, so raising it and loading again is
        // enough to bring the fourth report in.
        app().reports.CurrentUserLevel = 1;
        w->LoadReportList();
        QCOMPARE(list(w)->count(), 4);
    }

    void userLevelWithoutTheColumn()
    {
        addReport(13, QStringLiteral("Manager Report"), QStringLiteral("MainMenu"), 0, false, false, 1);
        {
            // The inner block closes this connection and its recordset before the shared
            // connections are released and the program opens the file.
            auto db = m_folder->open();
            // SQLite keeps the text of each CREATE TABLE statement in sqlite_master. The table is
            // rebuilt from that text without the one column, so the other columns keep their
            // definitions.
            Recordset create = db->queryNative(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'Reports'"));
            QString sql = create.field(0).toString();
            // Closed before the table is replaced, since SQLite refuses to drop a table while a
            // statement is still reading.
            create.close();
            // Makes sure that the text to be cut out is there. If the column were declared
            // differently, the replacement would change nothing and the test would run with the
            // column still present.
            QVERIFY(sql.contains(QLatin1String("UserLevel INTEGER,")));
            sql.replace(QLatin1String("UserLevel INTEGER,"), QString()).replace(QLatin1String("Reports"), QLatin1String("ReportsRebuilt"));
            const QString columns = QStringLiteral("ReportNumber, ReportName, ReportForm, IsActive, DateRange, UseStartDate, UseEndDate");
            db->executeNative(sql);
            // The list names every copied column except UserLevel, and arg puts it into both
            // places marked %1, so source and target columns line up.
            db->executeNative(QStringLiteral("INSERT INTO ReportsRebuilt (%1) SELECT %1 FROM Reports").arg(columns));
            db->executeNative(QStringLiteral("DROP TABLE Reports"));
            db->executeNative(QStringLiteral("ALTER TABLE ReportsRebuilt RENAME TO Reports"));
        }
        // Released so that the program opens the file afresh and sees the rebuilt table.
        Connection::releaseSharedConnections();
        openDatabases();
        frmReports *w = open(QStringLiteral("MainMenu"));
        QVERIFY(!w->usesUserLevel());
        // The three usual reports and the manager's one: without the column there is nothing to
        // filter by, and that must not raise a message either.
        QCOMPARE(list(w)->count(), 4);
        QVERIFY(m_folder->dialogs().shown.isEmpty());
    }

    void outputsOfTheSettings_data()
    {
        // The rows show the meaning of the two settings: Opt1 governs the PDF output and Opt2 the
        // text output.
        QTest::addColumn<bool>("opt1");
        QTest::addColumn<bool>("opt2");
        QTest::newRow("PDF off") << false << true;
        QTest::newRow("text off") << true << false;
        QTest::newRow("both off") << false << false;
    }

    void outputsOfTheSettings()
    {
        QFETCH(bool, opt1);
        QFETCH(bool, opt2);
        openDatabases();
        // Set after the databases are open, so that opening them cannot replace the values, and
        // before the window that reads them is built.
        app().settings.Opt1 = opt1;
        app().settings.Opt2 = opt2;
        frmReports *w = open(QStringLiteral("MainMenu"));
        // The first pass sees the window before any choice, the second one after it, so a choice
        // that brought a hidden output back would be noticed.
        for (int pass = 0; pass < 2; ++pass) {
            QCOMPARE(entry(w, QStringLiteral("mnuPDF"))->isVisible(), opt1);
            QCOMPARE(entry(w, QStringLiteral("Toolbar1_pdf"))->isVisible(), opt1);
            QCOMPARE(entry(w, QStringLiteral("mnuText"))->isVisible(), opt2);
            QCOMPARE(entry(w, QStringLiteral("Toolbar1_text"))->isVisible(), opt2);
            // A choice leaves them as they are and switches on only the offered ones.
            list(w)->setCurrentIndex(0);
            QCOMPARE(entry(w, QStringLiteral("mnuPDF"))->isEnabled(), opt1);
            QCOMPARE(entry(w, QStringLiteral("mnuText"))->isEnabled(), opt2);
            QVERIFY(entry(w, QStringLiteral("mnuPrint"))->isEnabled());
        }
    }

    void noReports()
    {
        openDatabases();
        // With no report for the form the window ends while loading, and ShowReportMenu reports
        // that by returning false.
        QVERIFY(!ShowReportMenu(QStringLiteral("frmNothing")));
        QCOMPARE(m_folder->dialogs().shown.size(), 1);
        const MessageRequest message = m_folder->dialogs().shown[0];
        QCOMPARE(message.text, QStringLiteral("There are no reports associated with this form"));
        QCOMPARE(message.style, Msg::Information);
        QCOMPARE(message.title, QStringLiteral("Kelvane Circuit Desk - Report Menu"));
        // Delivers the pending deletions, so that the check below finds out whether a window stays
        // registered after closing itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(FormWindow::loadedWindows().isEmpty());
        QVERIFY(m_folder->endings.isEmpty());
    }

    void nothingChosen()
    {
        openDatabases();
        frmReports *w = open(QStringLiteral("MainMenu"));
        // The last step looks for the keyboard focus, which a widget gets only in an active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(w));
        app().reports.ReportOutputMode = 2;
        // Called directly because the output entries are disabled while nothing is chosen, and a
        // disabled action does not trigger.
        w->RunReport();
        QCOMPARE(m_folder->dialogs().shown.size(), 1);
        QCOMPARE(m_folder->dialogs().shown[0].text, QStringLiteral("You must Select a report"));
        QCOMPARE(m_folder->dialogs().shown[0].style, Msg::Exclamation);
        QCOMPARE(m_folder->dialogs().shown[0].title, QStringLiteral("Kelvane Circuit Desk - Report Menu"));
        // The focus may arrive only after further events, so the check is repeated for a while
        // instead of being made once.
        QTRY_VERIFY(list(w)->hasFocus());
        // The report is refused before the calendars' dates are handed over, so the first date is
        // still unset.
        QVERIFY(!app().reports.ReportDates[0].isValid());
    }

    // Each output entry sets its mode, says what it does and runs the report
    // with the calendars' dates; a report number without a report makes nothing.
    void outputEntries_data()
    {
        // Each output has one mode number, shared by its menu entry and its toolbar button: 2
        // view, 3 print, 4 PDF, 5 text.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("status");
        QTest::newRow("print") << "mnuPrint" << 3 << "Printing";
        QTest::newRow("view") << "mnuView" << 2 << "Displaying";
        QTest::newRow("PDF") << "mnuPDF" << 4 << "Creating PDF File KELVANE.PDF";
        QTest::newRow("text") << "mnuText" << 5 << "Creating Text File KELVANE.TXT";
        QTest::newRow("print button") << "Toolbar1_print" << 3 << "Printing";
        QTest::newRow("view button") << "Toolbar1_view" << 2 << "Displaying";
        QTest::newRow("PDF button") << "Toolbar1_pdf" << 4 << "Creating PDF File KELVANE.PDF";
        QTest::newRow("text button") << "Toolbar1_text" << 5 << "Creating Text File KELVANE.TXT";
    }

    void outputEntries()
    {
        QFETCH(QString, name);
        QFETCH(int, mode);
        QFETCH(QString, status);
        // The only report of its form, so it is chosen at once and the entries are enabled. Code
        // 30 covers the current year, which puts the start on 1 January 2024.
        addReport(40, QStringLiteral("Yearly Summary"), QStringLiteral("frmDated"), 30, true, true);
        openDatabases();
        // No output has the mode 0, so the value found later must come from the triggered entry.
        app().reports.ReportOutputMode = 0;
        frmReports *w = open(QStringLiteral("frmDated"));
        // The user moves the end date: the report gets what the calendars show.
        calendar(w, "calEndDate")->setSelectedDate(d(2024, 6, 30));
        entry(w, name)->trigger();
        QCOMPARE(app().reports.ReportOutputMode, short(mode));
        QCOMPARE(app().reports.ReportDates[0], d(2024, 1, 1));
        QCOMPARE(app().reports.ReportDates[1], d(2024, 6, 30));
        // Shown while the report runs (the log has it), cleared after.
        QVERIFY(statusText(w) != status);
        QVERIFY(m_folder->dialogs().shown.isEmpty());
        // The log is closed before it is read, so that everything written so far is in the file.
        closeRunLog();
        const QString log = readText(m_folder->file(QStringLiteral("Kelvane.log")));
        QVERIFY2(log.contains(status + QStringLiteral(": ")), qPrintable(log));
    }

    // Dates are handed over for a report without dates too.
    void datesOfAReportWithoutDates()
    {
        // Code 0 with neither date in use leaves the calendars at 1 January 1900 and today, and
        // these are the dates the report receives.
        addReport(41, QStringLiteral("Undated"), QStringLiteral("frmDated"), 0, false, false);
        openDatabases();
        frmReports *w = open(QStringLiteral("frmDated"));
        entry(w, QStringLiteral("mnuView"))->trigger();
        QCOMPARE(app().reports.ReportDates[0], d(1900, 1, 1));
        QCOMPARE(app().reports.ReportDates[1], Sunday);
    }

    // Coming to the front for another calling window loads that window's list.
    void activationReloadsForAnotherWindow()
    {
        addReport(41, QStringLiteral("Undated"), QStringLiteral("frmDated"), 0, false, false);
        openDatabases();
        frmReports *w = open(QStringLiteral("MainMenu"));
        QCOMPARE(list(w)->count(), 3);
        // The event is sent by hand, so the test does not depend on the window system really
        // switching windows.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(w, &activate);
        // Gives a reload that is put off until later the time to happen. The calling form is still
        // the same, so the list must keep its three entries.
        QTest::qWait(20);
        QCOMPARE(list(w)->count(), 3);
        // Only the name of the calling form changes; the next activation has to notice the
        // difference and load the other list. Its single report, number 41, is then chosen at
        // once.
        app().reports.ReportFormName = QStringLiteral("frmDated");
        QCoreApplication::sendEvent(w, &activate);
        QTRY_COMPARE(entries(list(w)), QStringList{"Undated"});
        QCOMPARE(w->currentReport(), short(41));
    }

    void showCalendar()
    {
        openDatabases();
        frmReports *w = open(QStringLiteral("MainMenu"));
        // Switching a calendar brings its label along and sets its focus policy, so that a hidden
        // calendar is not reached with the Tab key. The result tells whether the widget is one of
        // the two calendars, which is why the report list gives false.
        QVERIFY(w->ShowCalendar(calendar(w, "calEndDate"), true));
        QVERIFY(shown(w, "lblEndDate") && !shown(w, "lblStartDate"));
        QCOMPARE(calendar(w, "calEndDate")->focusPolicy(), Qt::StrongFocus);
        QVERIFY(w->ShowCalendar(calendar(w, "calEndDate"), false));
        QCOMPARE(calendar(w, "calEndDate")->focusPolicy(), Qt::NoFocus);
        QVERIFY(!w->ShowCalendar(list(w), true));
    }

    // From the main menu: the REPORTS button and File entry open the menu
    // modally; Return, Esc and the close box come back to the main menu.
    void fromTheMainMenu_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Return") << "return";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("close box") << "close";
    }

    void fromTheMainMenu()
    {
        QFETCH(QString, way);
        MainMenu *menu = m_folder->startToMainMenu();
        QVERIFY(QTest::qWaitForWindowActive(menu));
        QStringList seen;
        bool modal = false;
        for (const char *opener : {"cmdReport", "mnuReports"}) {
            // Arranged before the opener is used, because the click or the menu entry returns only
            // after the modal report menu has closed.
            whenReportMenuOpens([&](frmReports *w) {
                // The texts are collected while the window is open and compared at the end, when
                // it has already gone.
                seen << entries(list(w)).join(QLatin1Char('|'));
                modal = w->isModal();
                if (way == QLatin1String("return"))
                    entry(w, QStringLiteral("mnuReturn"))->trigger();
                else if (way == QLatin1String("escape")) {
                    w->activateWindow();
                    // A key press reaches the window reliably only when it is active, so Esc is
                    // sent after waiting for that.
                    if (QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }))
                        QTest::keyClick(w, Qt::Key_Escape);
                }
                else
                    w->close();
            });
            // The two openers are different kinds of object: cmdReport is a button to be clicked,
            // mnuReports an action to be triggered.
            if (QLatin1String(opener) == QLatin1String("cmdReport"))
                QTest::mouseClick(menu->findChild<QWidget *>(QLatin1String(opener)), Qt::LeftButton);
            else
                entry(menu, QLatin1String(opener))->trigger();
            QVERIFY(modal);
            // The opener has returned, but the window may need further events before it is really
            // gone.
            QTRY_VERIFY(reportMenus().isEmpty());
            QVERIFY(menu->isVisible());
            QCOMPARE(app().reports.ReportFormName, QStringLiteral("MainMenu"));
        }
        // One entry for each opener shows that the step ran both times, and so that both ways
        // really opened the menu.
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0], QStringLiteral("Common Emitter Amplifier Worksheet|Standard Capacitor Values|Standard Resistor Values"));
        QCOMPARE(seen[1], seen[0]);
        QVERIFY(m_folder->dialogs().shown.isEmpty());
    }
};

QTEST_MAIN(tst_frmReports)
#include "tst_frmReports.moc"
