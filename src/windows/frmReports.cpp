/*
 * Lets the user pick one of the calling window's reports, set its dates and send it to the
 * printer, the screen, a PDF file or a text file. ShowReportMenu puts the caller's name into the
 * shared report state, and the constructor builds the window and loads the list by that name. A
 * selection sets the calendars, labels and window height from the report's flags. An output action
 * then stores its mode, and RunReport checks the choice, stores the dates in the same shared state
 * and calls PrintReports. The name, mode and dates travel through app().reports, so each must be
 * written before the step that reads it.
 */
#include "windows/frmReports.h"

#include "windows/frmAbout.h"
#include "windows/SupportMail.h"

#include "core/ControlDatabase.h"
#include "core/DataAccess.h"
#include "core/ErrorHandler.h"
#include "core/ProgramValues.h"
#include "forms/FieldHelpers.h"
#include "forms/FormSetup.h"
#include "forms/Help.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "reports/PrintReports.h"
#include "ui_frmReports.h"

#include <QAction>
#include <QCalendarWidget>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace kv {

namespace {

// An inch has 1440 twips, so 15 twips to a pixel corresponds to 96 pixels an inch.
constexpr int TwipsPerPixel = 15;

// The toolbar's buttons: key, picture of the icon store, tool tip, menu entry.
struct ReportButton
{
    // Also the end of the button's object name, as in "Toolbar1_pdf". The constructor and
    // setOutputEnabled find buttons by that name, so a key cannot be changed here alone.
    const char *key;
    int image;
    const char *tip;
    // Object name of an action in the form. It must exist there, because the pointer found by this
    // name is used directly.
    const char *entry;
};
// setOutputEnabled pairs these rows by index with its own list of four conditions, so the order
// here and there must stay the same.
constexpr ReportButton OutputButtons[] = {
    {"print", 4, "Print Report", "mnuPrint"},
    {"view", 5, "View Report", "mnuView"},
    {"pdf", 22, "Create PDF File", "mnuPDF"},
    {"text", 23, "Create Text File", "mnuText"},
};
// Kept out of OutputButtons so that setOutputEnabled does not touch it: the user can leave while
// no report is chosen.
constexpr ReportButton ReturnButton = {"return", 12, "Return", "mnuReturn"};

}  // namespace

bool ShowReportMenu(const QString &formName, QWidget *caller)
{
    bool shown = false;
    ErrorBoundary(IgnoreError, [&] {
        // Has to come before the window is constructed, since the constructor already queries the
        // list by this name.
        app().reports.ReportFormName = formName;
        auto *window = new frmReports(caller ? caller->window() : nullptr);
        // A window without reports has told the user and unloaded itself by now, so it is not
        // shown and the result stays false.
        if (window->unloadedAtLoad())
            return;
        ShowModalWindow(window);
        shown = true;
    });
    return shown;
}

// 2655 / 15 gives 177 pixels, the height without the calendars.
int frmReports::collapsedHeight()
{
    return 2655 / TwipsPerPixel;
}

// 6450 / 15 gives 430 pixels, the height with the calendar frame.
int frmReports::expandedHeight()
{
    return 6450 / TwipsPerPixel;
}

frmReports::frmReports(QWidget *parent) : FormWindow(parent), ui(std::make_unique<Ui::frmReports>())
{
    // The order matters: the toolbar must exist before its actions are looked up, UseUserLevel
    // must be known before the query is built, and the selection handler must be connected before
    // LoadReportList, which may select a single report itself.
    Guarded(QStringLiteral("frmReports:Form_Load"), [this] {
        ui->setupUi(this);
        const ProgramValues &p = app().program;
        // The window that opens the menu keeps its field list (RESET and the
        // field rules go on working there); this window takes only its help
        // topics and tool tips from its rows.
        FormState &form = app().form;
        // Taken before beginLoad and put back straight after it, because the form state is shared
        // with the window underneath.
        const auto keptNames = form.FieldNames;
        const auto keptDisableOn = form.FieldDisableOn;
        const auto keptTabNumbers = form.FieldTabNumbers;
        const int keptCount = form.FieldCount;
        beginLoad(p.ProgramTitle + QStringLiteral(" - Report Menu"), 0);
        form.FieldNames = keptNames;
        form.FieldDisableOn = keptDisableOn;
        form.FieldTabNumbers = keptTabNumbers;
        form.FieldCount = keptCount;
        setWindowTitle(messageTitle());
        SetReportToolbar();
        CompanyLogo(ui->imgCompanyLogo, 1);

        setOutputEnabled(false);
        const SettingsRecord &s = app().settings;
        // Must follow SetReportToolbar, which makes every menu entry visible again. A button and
        // its menu entry are hidden together.
        for (const char *name : {"mnuPDF", "Toolbar1_pdf"})
            findChild<QAction *>(QLatin1String(name))->setVisible(s.Opt1);
        for (const char *name : {"mnuText", "Toolbar1_text"})
            findChild<QAction *>(QLatin1String(name))->setVisible(s.Opt2);

        // The level filter needs the column; older report tables have none.
        const QVector<Column> columns = OpenControlDatabaseHandle().tableColumns(QStringLiteral("Reports"));
        // The comparison ignores case, so a column reported as USERLEVEL counts too. Without the
        // column the level condition is left out, since a query naming it would fail.
        UseUserLevel = std::any_of(columns.begin(), columns.end(), [](const Column &c) {
            return c.name.compare(QLatin1String("UserLevel"), Qt::CaseInsensitive) == 0;
        });

        setCalendarDates({Today(), Today()});
        wireTypeAhead(ui->cboReportNames, QStringLiteral("Select a Report Name from List"));
        wireStandardMenus();
        handle(ui->cboReportNames, &QComboBox::currentIndexChanged, "cboReportNames_Click", [this] {
            // Filling the list changes the current index as well; those changes must not count as
            // a choice by the user.
            if (!m_filling)
                ErrorBoundary(IgnoreError, [this] { selectReport(); });
        });
        // A function rather than a stored text, so the program name is read at the click. A name
        // "Demo" gives "Creating PDF File DEMO.PDF".
        const auto appName = [] { return app().program.ProgramName.toUpper(); };
        handle(ui->mnuPrint, &QAction::triggered, "mnuPrint_Click", [this] { output(3, QStringLiteral("Printing")); });
        handle(ui->mnuView, &QAction::triggered, "mnuView_Click", [this] { output(2, QStringLiteral("Displaying")); });
        handle(ui->mnuPDF, &QAction::triggered, "mnuPDF_Click",
               [this, appName] { output(4, QStringLiteral("Creating PDF File ") + appName() + QStringLiteral(".PDF")); });
        handle(ui->mnuText, &QAction::triggered, "mnuText_Click",
               [this, appName] { output(5, QStringLiteral("Creating Text File ") + appName() + QStringLiteral(".TXT")); });
        // Mail to technical support, offered when the settings name its address.
        ui->mnuSupport->setVisible(!s.TechSupportEmail.isEmpty());
        handle(ui->mnuSupport, &QAction::triggered, "mnuSupport_Click", [] { rtnSupportMail(); });
        // Esc leaves the window as Return does (the menu entry takes it).

        collapse();
        // Centred at the collapsed height; a single report that needs dates can still enlarge the
        // window in the next step.
        rtnCenterForm(this);
        // The list; a window without reports unloads itself here.
        LoadReportList();
        DefaultCursor();
    });
}

frmReports::~frmReports() = default;

// The report menu is modal, and so is the About window over it.
void frmReports::showAbout()
{
    ShowAbout(this, true);
}

// Each button only triggers its menu entry, so the work is connected once, at the entry.
// Triggering a disabled entry does nothing.
void frmReports::SetReportToolbar()
{
    Guarded(QStringLiteral("SetToolbars"), [this] {
        QToolBar *toolbar = ui->Toolbar1;
        toolbar->clear();
        toolbar->setIconSize(QSize(32, 32));
        toolbar->setMovable(false);
        toolbar->setFloatable(false);
        toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
        toolbar->setVisible(true);
        toolbar->addSeparator();
        toolbar->addSeparator();
        const auto addButton = [this, toolbar](const ReportButton &b) {
            const QString tip = QLatin1String(b.tip);
            QAction *button = toolbar->addAction(StoreIcon(b.image), tip);
            button->setObjectName(QStringLiteral("Toolbar1_") + QLatin1String(b.key));
            button->setProperty("key", QLatin1String(b.key));
            button->setToolTip(tip);
            button->setStatusTip(tip);
            QAction *entry = findChild<QAction *>(QLatin1String(b.entry));
            entry->setVisible(true);
            connect(button, &QAction::triggered, entry, &QAction::trigger);
        };
        for (const ReportButton &b : OutputButtons)
            addButton(b);
        toolbar->addSeparator();
        addButton(ReturnButton);
    });
}

// PDF and text also depend on their settings: with enabled true, Opt1 off and Opt2 on, the four
// values are true, true, false, true. The button and the menu entry change together.
void frmReports::setOutputEnabled(bool enabled)
{
    const SettingsRecord &s = app().settings;
    const bool wanted[] = {enabled, enabled, enabled && s.Opt1, enabled && s.Opt2};
    for (int i = 0; i < 4; ++i) {
        const ReportButton &b = OutputButtons[i];
        findChild<QAction *>(QLatin1String(b.entry))->setEnabled(wanted[i]);
        findChild<QAction *>(QStringLiteral("Toolbar1_") + QLatin1String(b.key))->setEnabled(wanted[i]);
    }
}

// Returns true when the query gave at least one row. Called by the constructor, and again by
// event() when another window's name has been set.
bool frmReports::LoadReportList()
{
    bool loaded = false;
    Guarded(QStringLiteral("frmReports:Form_Activate"), [&] {
        const ReportState &r = app().reports;
        // Remembered before the query runs, so a query that fails is not repeated at every
        // activation for the same name.
        ListFormName = r.ReportFormName;
        // The window's name and the level go in as parameters, never as SQL text.
        QString sql = QStringLiteral("SELECT * FROM Reports ") + QStringLiteral("WHERE ReportForm = ? ")
                      + QStringLiteral("AND IsActive = TRUE ");
        // Values must stand in the order of the question marks. The level is added together with
        // its condition, so the two counts agree; level 2 admits reports whose UserLevel is 2 or
        // lower.
        QVariantList parameters{r.ReportFormName};
        if (UseUserLevel) {
            sql += QStringLiteral("AND UserLevel <= ? ");
            parameters << int(r.CurrentUserLevel);
        }
        sql += QStringLiteral("ORDER BY ReportName ");
        Recordset rs = OpenControlDatabaseHandle().query(sql, parameters);

        m_filling = true;
        ui->cboReportNames->clear();
        ReportFlags.clear();
        // Counts every row read, including those without a name, which do not enter the list.
        int rows = 0;
        // A new result stands on its first row, if it has any.
        for (; !rs.eof(); rs.moveNext()) {
            ++rows;
            const QString name = rs.field(QStringLiteral("ReportName")).toString();
            if (name.isEmpty())
                continue;
            const int number = rs.field(QStringLiteral("ReportNumber")).toInt();
            // The report number travels as the item's data, so the position in the list need not
            // match it.
            ui->cboReportNames->addItem(name, number);
            CurrentReport = short(number);
            ReportFlag flag;
            flag.dateRange = short(rs.field(QStringLiteral("DateRange")).toInt());
            // The two flags add up: start date only gives 1, end date only 2, both 3. selectReport
            // branches on this sum.
            if (rs.field(QStringLiteral("UseStartDate")).toBool())
                flag.dateUse += 1;
            if (rs.field(QStringLiteral("UseEndDate")).toBool())
                flag.dateUse += 2;
            // If two rows carry the same number, the later row's flags replace the earlier ones.
            ReportFlags.insert(number, flag);
        }
        rs.close();
        // Back to no selection while m_filling still holds, so that choosing index 0 below is a
        // real change and reaches the handler.
        ui->cboReportNames->setCurrentIndex(-1);
        // Must be cleared before the single report is selected, or the handler would ignore that
        // selection.
        m_filling = false;

        if (rows == 0) {
            ProgramValues &p = app().program;
            p.MessageText = QStringLiteral("There are no reports associated with this form");
            p.MsgResponse = MsgBox(p.MessageText, Msg::Information, messageTitle());
            // True only when loading happens before the window is shown, as in the constructor. It
            // is read before unload(), which may affect visibility.
            m_unloadedAtLoad = !isVisible();
            unload();
            return;
        }
        // A single report is chosen for the user, and selectReport then sets the height; with
        // several, the window waits collapsed.
        if (rows == 1)
            ui->cboReportNames->setCurrentIndex(0);
        else
            collapse();
        loaded = true;
    });
    // Repeated here for the case that an error ended the block above early; a flag left set would
    // make the window ignore every selection.
    m_filling = false;
    return loaded;
}

// An unknown number yields a default flag with both values 0, which is treated as a report without
// dates.
frmReports::ReportFlag frmReports::flagsOf(int reportNumber) const
{
    return ReportFlags.value(reportNumber);
}

void frmReports::selectReport()
{
    const QVariant data = ui->cboReportNames->currentData();
    // The index is -1 while nothing is selected; the window then keeps its state.
    if (ui->cboReportNames->currentIndex() < 0 || !data.isValid())
        return;
    CurrentReport = short(data.toInt());
    if (CurrentReport >= 0)
        setOutputEnabled(true);
    // Both are hidden first, so that each case below shows only what it needs. ResetCalendarDates,
    // called next, therefore sees the start calendar as hidden.
    for (QWidget *w : {ui->calStartDate, ui->calEndDate})
        ShowCalendar(w, false);
    // Before the switch, because SetCalendarDates takes the dates now in the calendars as its
    // input.
    ResetCalendarDates();
    const ReportFlag flag = flagsOf(CurrentReport);
    switch (flag.dateUse) {
    case 0:
        collapse();
        ShowCalendar(ui->calStartDate, false);
        ShowCalendar(ui->calEndDate, false);
        // RunReport passes on both dates even when no calendar is shown, so a report without dates
        // gets the whole span up to today.
        setCalendarDates({EarliestReportDate(), Today()});
        break;
    case 1:
        SetCalendarDates(flag.dateRange);
        ShowCalendar(ui->calStartDate, true);
        expand();
        break;
    case 2:
        SetCalendarDates(flag.dateRange);
        ShowCalendar(ui->calEndDate, true);
        expand();
        break;
    case 3:
        SetCalendarDates(flag.dateRange);
        ShowCalendar(ui->calStartDate, true);
        ShowCalendar(ui->calEndDate, true);
        expand();
        break;
    default:
        break;
    }
}

// Any widget passed in is shown or hidden, even when the result is false; the result only tells
// whether a label went with it.
bool frmReports::ShowCalendar(QWidget *calendar, bool visible)
{
    calendar->setVisible(visible);
    calendar->setFocusPolicy(visible ? Qt::StrongFocus : Qt::NoFocus);
    const QString name = calendar->objectName().toUpper();
    if (name == QLatin1String("CALSTARTDATE"))
        ui->lblStartDate->setVisible(visible);
    else if (name == QLatin1String("CALENDDATE"))
        ui->lblEndDate->setVisible(visible);
    else
        return false;
    return true;
}

QDate frmReports::GetCalendarDate(const QCalendarWidget *calendar) const
{
    return calendar->selectedDate();
}

void frmReports::setCalendar(QCalendarWidget *calendar, const QDate &date)
{
    // An invalid date leaves the calendar on the date and page it had.
    if (!date.isValid())
        return;
    calendar->setSelectedDate(date);
    calendar->setCurrentPage(date.year(), date.month());
}

CalendarDates frmReports::calendarDates() const
{
    return {GetCalendarDate(ui->calStartDate), GetCalendarDate(ui->calEndDate)};
}

void frmReports::setCalendarDates(const CalendarDates &dates)
{
    setCalendar(ui->calStartDate, dates.start);
    setCalendar(ui->calEndDate, dates.end);
}

void frmReports::SetCalendarDates(int dateRange)
{
    Guarded(QStringLiteral("frmReports:SetCalendarDates"), [&] {
        // With no label texts for this combination, the labels keep their previous wording.
        if (const auto labels = CalendarLabelTexts(dateRange, flagsOf(CurrentReport).dateUse)) {
            ui->lblStartDate->setText(labels->start);
            ui->lblEndDate->setText(labels->end);
        }
        setCalendarDates(DateRangeDates(dateRange, Today(), calendarDates()));
    });
}

void frmReports::ResetCalendarDates()
{
    Guarded(QStringLiteral("frmReports:ResetCalendarDates"), [&] {
        const ReportFlag flag = flagsOf(CurrentReport);
        // isHidden() tells whether the calendar itself was hidden. isVisible() would also be false
        // while the window is not yet shown, as during the constructor.
        setCalendarDates(ResetDates(flag.dateRange, flag.dateUse, !ui->calStartDate->isHidden(), calendarDates(), Today()));
    });
}

void frmReports::RunReport()
{
    ProgramValues &p = app().program;
    QComboBox *list = ui->cboReportNames;
    if (list->currentIndex() < 0) {
        p.MessageText = QStringLiteral("You must Select a report");
        p.MsgResponse = MsgBox(p.MessageText, Msg::Exclamation, p.MessageTitle);
        list->setFocus();
        return;
    }
    const int number = list->currentData().toInt();
    // As soon as a report uses either date, both calendars must hold a valid one, since both are
    // handed over.
    if (flagsOf(number).dateUse != 0) {
        const std::pair<QCalendarWidget *, const char *> required[] = {{ui->calStartDate, "A Start Date is Required"},
                                                                       {ui->calEndDate, "An End Date is Required"}};
        for (const auto &[calendar, text] : required) {
            if (!GetCalendarDate(calendar).isValid()) {
                p.MessageText = QLatin1String(text);
                p.MsgResponse = MsgBox(p.MessageText, Msg::Exclamation, p.MessageTitle);
                calendar->setFocus();
                return;
            }
        }
    }
    ReportState &r = app().reports;
    // PrintReports receives only the number and the name as arguments, so the dates are stored
    // first: index 0 start, index 1 end.
    r.ReportDates[0] = GetCalendarDate(ui->calStartDate);
    r.ReportDates[1] = GetCalendarDate(ui->calEndDate);
    PrintReports(short(number), list->currentText());
    DefaultCursor();
}

void frmReports::output(short mode, const QString &statusText)
{
    // Set before RunReport, which has no parameter for the mode. The status text is cleared
    // afterwards even if RunReport stopped at a message.
    app().reports.ReportOutputMode = mode;
    rtnStatusMessage(this, statusText);
    RunReport();
    rtnStatusMessage(this, QString(""));
}

void frmReports::collapse()
{
    m_expanded = false;
    ui->Frame1->hide();
    // Both layouts are recalculated before the resize, so that minimumSizeHint() no longer counts
    // the hidden frame. The height is the larger of the two: with a minimum of 200 the window gets
    // 200, not 177. The width never shrinks.
    centralWidget()->layout()->activate();
    layout()->activate();
    resize(std::max(width(), minimumSizeHint().width()), std::max(collapsedHeight(), minimumSizeHint().height()));
}

void frmReports::expand()
{
    m_expanded = true;
    ui->Frame1->show();
    // As in collapse(), the minimum must be recalculated first, here to include the frame just
    // shown.
    centralWidget()->layout()->activate();
    layout()->activate();
    resize(std::max(width(), minimumSizeHint().width()), std::max(expandedHeight(), minimumSizeHint().height()));
}

void frmReports::returnToMainMenu()
{
    // Back to the window that opened the menu, which stays as it is.
    ErrorBoundary(IgnoreError, [this] {
        DefaultCursor();
        unload();
    });
}

bool frmReports::event(QEvent *event)
{
    // Deferred until the activation event has been handled, because a reload may open a message
    // box or unload the window. The timer is bound to this window and lapses if it is destroyed.
    if (event->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, [this] {
            runHandler("Form_Activate", [this] {
                // Without this test, each return from the About window or a message box would
                // refill the list and lose the chosen report.
                if (ListFormName != app().reports.ReportFormName)
                    LoadReportList();
            });
        });
    return FormWindow::event(event);
}

}  // namespace kv
