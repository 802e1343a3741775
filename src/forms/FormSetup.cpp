/*
 * Gives a window its standard frame and keeps its toolbar in step with the editing mode.
 * rtnFormSetup runs once the window's controls exist, because it finds the status bar, menus and
 * entries by object name and passes over those it doesn't find. SetToolbars builds buttons from
 * one table of groups and names them after their keys; EnableDisableToolbars later finds them by
 * those names. RefreshToolbarMode stores the pending-changes flag, then SetToolbarMode turns the
 * mode into bit masks for EnableDisableToolbars. Modes and flag live in app().form, shared by the
 * windows.
 */
#include "forms/FormSetup.h"

#include "core/ErrorHandler.h"
#include "core/ProgramValues.h"
#include "core/RunLog.h"
#include "forms/FieldHelpers.h"
#include "forms/FormWindow.h"
#include "forms/Help.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/Keyboard.h"

#include <QAction>
#include <algorithm>
#include <QDate>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace kv {

namespace {

// A twip is 1/1440 inch, so at 96 dots per inch one pixel is 15 twips. The int divisions below
// drop the remainder: 1000 / 15 gives 66.
constexpr int TwipsPerPixel = 15;

// One toolbar group. keys, tips and images run in parallel: entry i of each describes the same
// button, so the three lists must have equal length. menuEntry is the menu item SetToolbars makes
// visible along with the group, or null for none.
struct ButtonGroup
{
    int bit;
    QStringList keys;
    QStringList tips;  // "%1" stands for "File" or "Record"
    QList<int> images;
    const char *menuEntry;
};

const QList<ButtonGroup> &buttonGroups()
{
    // The order here is the order of the buttons from left to right, and SetToolbars places its
    // separators by it.
    static const QList<ButtonGroup> groups = {
        {Toolbar::New, {"new"}, {"New %1"}, {0}, "mnuNew"},
        {Toolbar::Open, {"open"}, {"Open %1"}, {1}, nullptr},
        {Toolbar::Modify, {"modify"}, {"Modify %1"}, {21}, "mnuModify"},
        {Toolbar::Save, {"save"}, {"Save %1"}, {2}, "mnuSave"},
        {Toolbar::Cancel, {"cancel"}, {"Cancel Changes"}, {15}, "mnuCancel"},
        {Toolbar::Delete, {"delete"}, {"Delete Record"}, {3}, "mnuDelete"},
        {Toolbar::Edit, {"cut", "copy", "paste"}, {"Cut Field", "Copy Field", "Paste Field"}, {17, 18, 19}, "mnuEdit"},
        {Toolbar::Print, {"print"}, {"Print Reports"}, {4}, "mnuPrint"},
        {Toolbar::Preview, {"preview"}, {"Print Preview"}, {5}, "mnuPrintPreview"},
        {Toolbar::Navigation, {"movefirst", "moveprior", "movenext", "movelast"},
         {"Move to First Record", "Move to Prior Record", "Move to Next Record", "Move to Last Record"}, {6, 7, 8, 9}, "mnuNavigation"},
        {Toolbar::Search, {"search", "findnext"}, {"Search for Record", "Find Next Record"}, {10, 11}, nullptr},
        {Toolbar::Return, {"return"}, {"Return"}, {12}, nullptr},
        {Toolbar::Exit, {"exit"}, {"Exit %2"}, {13}, nullptr},
        {Toolbar::Help, {"help"}, {"Help"}, {14}, nullptr},
    };
    return groups;
}

// Menu entries switched with each group.
QStringList groupMenuEntries(int bit)
{
    // Names are looked up one by one and missing ones skipped, so a window needs only some of
    // them. An unknown bit gives an empty list and switches nothing.
    switch (bit) {
    case Toolbar::New: return {"mnuNew"};
    case Toolbar::Open: return {"mnuOpen"};
    case Toolbar::Modify: return {"mnuModify"};
    case Toolbar::Save: return {"mnuSave"};
    case Toolbar::Cancel: return {"mnuCancel"};
    case Toolbar::Delete: return {"mnuDelete"};
    case Toolbar::Edit: return {"mnuCut", "mnuCopy", "mnuPaste"};
    case Toolbar::Print: return {"mnuPrint"};
    case Toolbar::Preview: return {"mnuPreview"};
    case Toolbar::Navigation:
        return {"mnuNavigateRecord_1", "mnuNavigateRecord_2", "mnuNavigateRecord_3", "mnuNavigateRecord_4", "mnuNavigation"};
    case Toolbar::Search: return {"mnuFind", "mnusearch", "mnuFindNext"};
    case Toolbar::Return: return {"mnuReturn"};
    case Toolbar::Exit: return {"mnuExit"};
    case Toolbar::Help: return {"mnuHelp"};
    default: return {};
    }
}

QAction *action(QWidget *window, const QString &name)
{
    // Searches all descendants of the window and gives null when there is no such action, so
    // callers test the result.
    return window->findChild<QAction *>(name);
}

void setActionVisible(QWidget *window, const char *name, bool visible)
{
    if (QAction *a = action(window, QLatin1String(name)))
        a->setVisible(visible);
}

// The five panels: message, Num Lock, Caps Lock, date, time.
void setUpStatusBar(QWidget *window)
{
    // A window without a bar of this name is left as it is.
    auto *bar = window->findChild<QStatusBar *>(QStringLiteral("StatusBar1"));
    if (!bar)
        return;
    QFont font = bar->font();
    font.setBold(false);
    font.setPointSize(8);
    bar->setFont(font);
    bar->setSizeGripEnabled(false);
    auto panel = [&](const char *name) {
        // Looks for the label before creating it, so a repeated setup gets the same five labels
        // back.
        QLabel *label = bar->findChild<QLabel *>(QLatin1String(name));
        if (!label) {
            label = new QLabel(bar);
            label->setObjectName(QLatin1String(name));
            label->setFrameShape(QFrame::StyledPanel);
            label->setFrameShadow(QFrame::Sunken);
            label->setContentsMargins(4, 0, 4, 0);
        }
        return label;
    };
    QLabel *message = panel("Panel1");
    QLabel *num = panel("Panel2");
    QLabel *caps = panel("Panel3");
    QLabel *date = panel("Panel4");
    QLabel *time = panel("Panel5");
    // The property marks a bar that is already filled. Without it a second setup would add another
    // timer to the same bar.
    if (!bar->property("kvPanels").toBool()) {
        // Stretch 1 gives the message the width left over; the permanent widgets stay at the
        // right, where temporary messages don't cover them.
        bar->addWidget(message, 1);
        bar->addPermanentWidget(num);
        bar->addPermanentWidget(caps);
        bar->addPermanentWidget(date);
        bar->addPermanentWidget(time);
        num->setText(QStringLiteral("NUM"));
        caps->setText(QStringLiteral("CAPS"));
        num->setMinimumWidth(530 / TwipsPerPixel);
        caps->setMinimumWidth(570 / TwipsPerPixel);
        date->setMinimumWidth(1000 / TwipsPerPixel);
        time->setMinimumWidth(880 / TwipsPerPixel);
        for (QLabel *l : {num, caps, date, time})
            l->setAlignment(Qt::AlignCenter);
        auto refresh = [num, caps, date, time] {
            // The captions NUM and CAPS never change; a key that is off shows as a greyed label.
            num->setEnabled(NumLockOn());
            caps->setEnabled(CapsLockOn());
            date->setText(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
            time->setText(QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat));
        };
        refresh();
        // The timer belongs to the bar and ends with it, so refresh can't run on labels that went
        // with the bar.
        auto *clock = new QTimer(bar);
        QObject::connect(clock, &QTimer::timeout, bar, refresh);
        clock->start(1000);
        bar->setProperty("kvPanels", true);
    }
    // Outside the guard on purpose of order: each setup puts the default text back, even on a bar
    // that already has its panels.
    message->setText(app().form.DefaultStatusText);
}

// Menu entries captioned "-" are separators: a line, never the caption. A
// menu draws no separator at its top or bottom and none next to another, so
// hidden entries around a separator leave no stray line.
void setUpSeparators(QWidget *window)
{
    for (QAction *entry : window->findChildren<QAction *>())
        if (entry->text() == QLatin1String("-")) {
            // The text must go as well, since some styles draw a separator that has text as a
            // section heading.
            entry->setSeparator(true);
            entry->setText(QString());
        }
    for (QMenu *menu : window->findChildren<QMenu *>())
        menu->setSeparatorsCollapsible(true);
}

void setUpHelpMenu(QWidget *window)
{
    // With a help file present, only mnuContents and mnuD30 are shown, while mnuIndex and
    // mnuSearchHelp keep their state. With no file name or no such file, all four are hidden.
    const QString helpFile = app().form.HelpFile;
    if (!helpFile.isEmpty() && FileExists(helpFile)) {
        if (QAction *contents = action(window, QStringLiteral("mnuContents"))) {
            contents->setText(QStringLiteral("&Contents..."));
            contents->setVisible(true);
        }
        setActionVisible(window, "mnuD30", true);
    } else {
        for (const char *name : {"mnuContents", "mnuIndex", "mnuSearchHelp", "mnuD30"})
            setActionVisible(window, name, false);
    }
}

// Connects an entry the first time only; a second connection would run the action twice for one
// click. Later calls are dropped along with their run, so run should read its data when it is
// clicked, as the web entries do with app().settings.
void connectOnce(QAction *entry, const std::function<void()> &run)
{
    if (entry->property("kvWired").toBool())
        return;
    entry->setProperty("kvWired", true);
    QObject::connect(entry, &QAction::triggered, entry, [run] { ErrorBoundary(IgnoreError, run); });
}

void setUpWebMenus(QWidget *window)
{
    const SettingsRecord &s = app().settings;
    if (QAction *web1 = action(window, QStringLiteral("mnuWeb1"))) {
        // Needs both an address and a name. The entry is wired even while hidden, so a later setup
        // only has to show it.
        const bool shown = !s.Website.isEmpty() && !s.WebName.isEmpty();
        if (shown)
            web1->setText(s.WebName + QStringLiteral(" on the Web"));
        web1->setVisible(shown);
        connectOnce(web1, [window] { rtnShellOpen(app().settings.Website, window); });
    }
    if (QAction *web2 = action(window, QStringLiteral("mnuWeb2"))) {
        web2->setText(s.WebName2 + QStringLiteral(" on the Web"));
        web2->setVisible(true);
        setActionVisible(window, "mnuD31", true);
        connectOnce(web2, [window] { rtnShellOpen(app().settings.WebSite2, window); });
    }
}

}  // namespace

// Sizes are kept in twips and divide evenly: code 2 is 12030 / 15 by 9060 / 15, that is 802 by 604
// pixels. Other codes give an invalid QSize, which rtnFormSetup takes as leave the size alone.
QSize StandardWindowSize(int sizeCode)
{
    switch (sizeCode) {
    case 1: return QSize(9630, 7260) / TwipsPerPixel;
    case 2: return QSize(12030, 9060) / TwipsPerPixel;
    case 3: return QSize(15390, 11580) / TwipsPerPixel;
    default: return {};
    }
}

// Each step has its own ErrorBoundary, which keeps the steps independent of each other. The busy
// cursor set here is not reset here; the caller does that when its loading ends, as
// FormWindow::endLoad does.
void rtnFormSetup(QWidget *window, int sizeCode)
{
    BusyCursor();
    ErrorBoundary(IgnoreError, [&] {
        const QSize size = StandardWindowSize(sizeCode);
        // The standard size is a lower limit in each direction: 802 by 604 with a minimum hint of
        // 850 by 500 becomes 850 by 604.
        if (size.isValid())
            window->resize(size.expandedTo(window->minimumSizeHint()));
    });
    ErrorBoundary(IgnoreError, [&] {
        // The window's own message title, whatever another window set meanwhile.
        const auto *form = qobject_cast<const FormWindow *>(window);
        // A window that isn't a FormWindow, or has no title of its own, uses the program-wide
        // title.
        const QString title = form && !form->messageTitle().isEmpty() ? form->messageTitle() : app().program.MessageTitle;
        window->setWindowTitle(app().program.ProgramTitle + QStringLiteral(" - ") + title);
    });
    ErrorBoundary(IgnoreError, [&] {
        // Placed after the resize, because centring depends on the final size. In debug mode the
        // window keeps its x and goes to y = 1110 / 15 = 74.
        if (app().program.DebugMode)
            window->move(window->x(), 1110 / TwipsPerPixel);
        else
            rtnCenterForm(window);
    });
    ErrorBoundary(IgnoreError, [&] { setUpStatusBar(window); });
    ErrorBoundary(IgnoreError, [&] { setUpSeparators(window); });
    ErrorBoundary(IgnoreError, [&] { setUpHelpMenu(window); });
    ErrorBoundary(IgnoreError, [&] { setUpWebMenus(window); });
    rtnWriteLog(QStringLiteral("Form Loaded: ") + window->objectName());
}

// Measures a column over all grids before setting it in any. Labels 80 wide in one grid and 110 in
// another give both a first column of 110.
void LineUpGrids(const QList<QGridLayout *> &grids)
{
    for (int column = 0; column < 2; ++column) {
        int width = 0;
        for (const QGridLayout *grid : grids) {
            // Starting from the present minimum means that a repeated call can widen a column but
            // never narrow it.
            width = std::max(width, grid->columnMinimumWidth(column));
            for (int row = 0; row < grid->rowCount(); ++row) {
                QLayoutItem *item = grid->itemAtPosition(row, column);
                int r = 0, c = 0, rowSpan = 0, columnSpan = 0;
                if (!item || grid->indexOf(item) < 0)
                    continue;
                // itemAtPosition returns a spanning item for every cell it covers, so its real
                // origin and span are needed. Items over several columns are left out, or a wide
                // heading would stretch the label column. The widget's own hint is used because
                // the layout item of a hidden widget reports no size.
                grid->getItemPosition(grid->indexOf(item), &r, &c, &rowSpan, &columnSpan);
                // A control hidden for now (shown for some models) counts too.
                if (c == column && columnSpan == 1 && !item->spacerItem())
                    width = std::max(width, item->widget() ? item->widget()->sizeHint().width() : item->sizeHint().width());
            }
        }
        for (QGridLayout *grid : grids) {
            grid->setColumnMinimumWidth(column, width);
            grid->setColumnStretch(column, 0);
        }
    }
    // Room to spare goes to an empty column at the right, never between a
    // label and its field: every field keeps its own width.
    for (QGridLayout *grid : grids) {
        for (int column = 0; column < grid->columnCount(); ++column)
            grid->setColumnStretch(column, 0);
        // columnCount() is one past the last index, so this creates the empty column: with two
        // columns, index 2 takes the spare room.
        grid->setColumnStretch(grid->columnCount(), 1);
    }
}

// Empties Toolbar1 and fills it from the table; a window without that toolbar is left alone. Bits
// in buttonSet choose the groups, the table their order.
void SetToolbars(QWidget *window, int buttonSet, int imageSize)
{
    Guarded(QStringLiteral("SetToolbars"), [&] {
        auto *toolbar = window->findChild<QToolBar *>(QStringLiteral("Toolbar1"));
        if (!toolbar)
            return;
        toolbar->clear();
        toolbar->setIconSize(QSize(imageSize, imageSize));
        toolbar->setMovable(false);
        toolbar->setFloatable(false);
        toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
        toolbar->setVisible(true);
        // One choice for the whole toolbar: with Open in the set the Save tip reads "Save File",
        // without it "Save Record".
        const QString name = (buttonSet & Toolbar::Open) ? QStringLiteral("File") : QStringLiteral("Record");
        toolbar->addSeparator();
        for (const ButtonGroup &group : buttonGroups()) {
            const bool wanted = buttonSet & group.bit;
            if (wanted && (group.bit == Toolbar::Edit || group.bit == Toolbar::Print || group.bit == Toolbar::Navigation
                           || group.bit == Toolbar::Search || group.bit == Toolbar::Help))
                toolbar->addSeparator();
            if (wanted) {
                for (int i = 0; i < group.keys.size(); ++i) {
                    // Plain replacement leaves tips without a marker, such as "Cancel Changes", as
                    // they are.
                    const QString tip = QString(group.tips[i]).replace(QStringLiteral("%1"), name).replace(QStringLiteral("%2"), app().program.ProgramTitle);
                    QAction *button = toolbar->addAction(StoreIcon(group.images[i]), tip);
                    // This name is the link to the rest: EnableDisableToolbars and
                    // FormWindow::setUpCalculatorToolbar find the button as "Toolbar1_" plus its
                    // key.
                    button->setObjectName(QStringLiteral("Toolbar1_") + group.keys[i]);
                    button->setProperty("key", group.keys[i]);
                    button->setToolTip(tip);
                    button->setStatusTip(tip);
                }
                // Only shows the entry. The entries of groups that are not wanted are not hidden
                // here.
                if (group.menuEntry)
                    setActionVisible(window, group.menuEntry, true);
            }
            // Added whether or not Search is wanted, so it sets Return, Exit and Help apart. Print
            // and Return alone give print, a line, then return.
            if (group.bit == Toolbar::Search)
                toolbar->addSeparator();
        }
    });
}

// Touches only groups whose bit is in mask; the others keep their state, which lets SetToolbarMode
// build a mode from several calls. slot must be a valid index into FormMode.
void EnableDisableToolbars(QWidget *window, bool enabled, int mask, int slot)
{
    ErrorBoundary(IgnoreError, [&] {
        // Mode 4 overrides a true argument for the record groups below: mask 1280 with enabled
        // true then switches Cancel on but Edit off.
        const bool recordEnabled = app().form.FormMode.at(size_t(slot)) == 4 ? false : enabled;
        const bool browseEnabled = false;  // no window keeps records to browse
        for (const ButtonGroup &group : buttonGroups()) {
            if (!(mask & group.bit))
                continue;
            bool value = enabled;
            switch (group.bit) {
            case Toolbar::Modify:
            case Toolbar::Delete:
            case Toolbar::Edit:
            case Toolbar::Print:
            case Toolbar::Preview: value = recordEnabled; break;
            // These stay off even where a mode's mask asks for them to be on.
            case Toolbar::Navigation:
            case Toolbar::Search: value = browseEnabled; break;
            default: break;
            }
            for (const QString &key : group.keys)
                if (QAction *button = action(window, QStringLiteral("Toolbar1_") + key))
                    button->setEnabled(value);
            for (const QString &entry : groupMenuEntries(group.bit))
                if (QAction *a = action(window, entry))
                    a->setEnabled(value);
        }
    });
}

// mode picks the masks, but EnableDisableToolbars reads FormMode[slot] itself, so the two should
// agree, as they do when RefreshToolbarMode calls. Return, Exit and Help are in none of the masks
// and keep their state. A mode outside 0 to 4 changes nothing.
void SetToolbarMode(QWidget *window, int mode, int slot)
{
    const bool pending = app().form.ChangesPending;
    switch (mode) {
    case 0:
        // 29424 is Modify, New, Open, Delete, Print, Preview, Navigation and Search (16384 + 8192
        // + 4096 + 512 + 128 + 64 + 32 + 16). 3328 is Save, Cancel and Edit.
        EnableDisableToolbars(window, true, 29424, slot);
        EnableDisableToolbars(window, false, 3328, slot);
        break;
    case 1:
    case 2:
        // 1280 is Cancel and Edit. Save (2048) follows the pending flag, and the groups that mode
        // 0 switches on go off.
        EnableDisableToolbars(window, true, 1280, slot);
        EnableDisableToolbars(window, pending, 2048, slot);
        EnableDisableToolbars(window, false, 29424, slot);
        break;
    case 3:
        // Only Cancel stays on: 31728 is 29424 plus Save and Edit (2048 + 256).
        EnableDisableToolbars(window, true, 1024, slot);
        EnableDisableToolbars(window, false, 31728, slot);
        break;
    case 4:
        // Only New stays on: 24560 is the sum of the other bits from Modify down to Search.
        EnableDisableToolbars(window, true, 8192, slot);
        EnableDisableToolbars(window, false, 24560, slot);
        break;
    default:
        break;
    }
}

void RefreshToolbarMode(QWidget *window, bool changed, int slot)
{
    // Stored first, because SetToolbarMode reads it to decide on Save.
    app().form.ChangesPending = changed;
    ProcessEvents();
    // FormMode is read after ProcessEvents, so a mode changed meanwhile counts. A slot outside 0
    // to 20 leaves the toolbar alone, though the flag has been stored.
    if (slot >= 0 && slot <= 20)
        SetToolbarMode(window, app().form.FormMode[size_t(slot)], slot);
}

QIcon StoreIcon(int number)
{
    // Each pair holds the name of our own drawing, then the desktop theme's name.
    static const QHash<int, QPair<QString, QString>> store = {
        {0, {"new", "document-new"}},        {1, {"open", "document-open"}},
        {2, {"save", "document-save"}},      {3, {"delete", "edit-delete"}},
        {4, {"print", "document-print"}},    {5, {"preview", "document-print-preview"}},
        {6, {"movefirst", "go-first"}},      {7, {"moveprior", "go-previous"}},
        {8, {"movenext", "go-next"}},        {9, {"movelast", "go-last"}},
        {10, {"search", "edit-find"}},       {11, {"findnext", "go-down"}},
        {12, {"return", "go-home"}},         {13, {"exit", "application-exit"}},
        {14, {"help", "help-contents"}},     {15, {"cancel", "process-stop"}},
        {17, {"cut", "edit-cut"}},           {18, {"copy", "edit-copy"}},
        {19, {"paste", "edit-paste"}},       {21, {"modify", "document-properties"}},
        {22, {"pdf", "application-pdf"}},    {23, {"text", "text-x-generic"}},
    };
    const auto found = store.constFind(number);
    if (found == store.constEnd())
        return {};
    // Number 1 asks the theme for "document-open" and falls back to :/icons/toolbar/open.svg.
    return QIcon::fromTheme(found->second, QIcon(QStringLiteral(":/icons/toolbar/%1.svg").arg(found->first)));
}

}  // namespace kv
