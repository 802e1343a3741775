/*
 * Carries the common life of the program's windows: loading, field events, menus, messages and
 * closing. A window registers itself when constructed, sets itself up between beginLoad and
 * endLoad, and is deleted when it closes. Events of wired fields pass through eventFilter to
 * gotFocus, lostFocus and keyPress, while menu and close actions run in runHandler, which keeps
 * the shared message title right. A close by the user is turned into a queued userClose, and only
 * unload lets the window really close.
 */
#include "forms/FormWindow.h"

#include "core/ErrorHandler.h"
#include "core/MainWindow.h"
#include "core/ProgramValues.h"
#include "forms/FieldHelpers.h"
#include "forms/Controls.h"
#include "forms/FormSetup.h"
#include "forms/FieldMetadata.h"
#include "forms/FieldState.h"
#include "forms/Help.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Termination.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QEventLoop>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace kv {

namespace {
// Loaded windows in order of construction. The pointers are guarded, so an entry turns null if its
// window goes.
QList<QPointer<FormWindow>> &windows()
{
    static QList<QPointer<FormWindow>> list;
    return list;
}

// Presses a focused button on Enter (Return or the keypad's Enter).
class EnterPresses : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Auto-repeat is left out so that holding Enter down presses the button once. Keys not
        // handled here go on to the control.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->isAutoRepeat())
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

// Empty until setAboutWindow is called; showAbout tests for that.
std::function<void(QWidget *)> &aboutWindow()
{
    static std::function<void(QWidget *)> open;
    return open;
}

// How many window event handlers are running, one inside another.
int handlerDepth = 0;
}  // namespace

FormWindow::FormWindow(QWidget *parent) : QMainWindow(parent)
{
    // Closing deletes the window, so it must be created with new. ShowModalWindow depends on this
    // to learn that the window is gone.
    setAttribute(Qt::WA_DeleteOnClose);
    windows() << this;
}

FormWindow::~FormWindow()
{
    // Runs before the base destructors, while the guarded pointer still equals this.
    windows().removeAll(this);
}

QList<FormWindow *> FormWindow::loadedWindows()
{
    QList<FormWindow *> list;
    for (const auto &w : windows())
        if (w)
            list << w;
    return list;
}

// Unloads the newest window first, so one opened from another goes before it. Works on a copy,
// since windows leave the registry as they are destroyed.
void FormWindow::unloadAll()
{
    const QList<FormWindow *> list = loadedWindows();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        ErrorBoundary(IgnoreError, [w = *it] { w->unload(); });
}

// Example: a handler of window A opens modal window B. B's handler saves title A, sets B, and on
// ending finds the depth at 1, so A comes back. When A's own handler ends the depth is 0 and its
// title stays in force.
void FormWindow::runHandler(const char *procedure, const std::function<void()> &handler)
{
    // The handler's messages carry this window's title. A handler that runs
    // inside another window's (a modal window opened from it) gives that
    // window its title back when it ends.
    ProgramValues &p = app().program;
    const QString outerTitle = p.MessageTitle;
    if (!m_messageTitle.isEmpty())
        p.MessageTitle = m_messageTitle;
    ++handlerDepth;
    // Nothing leaves an event handler, not even the program's own ending.
    const QString label = objectName() + QLatin1Char(':') + QLatin1String(procedure);
    // The handler may close this window, so the lines after it use only locals and globals, no
    // members. The depth is right only if nothing is thrown past this call.
    EndingStopsHere([&] { Guarded(label, handler); });
    --handlerDepth;
    if (handlerDepth > 0)
        p.MessageTitle = outerTitle;
}

void FormWindow::setMessageTitle(const QString &title)
{
    // Kept in the window for runHandler and the caption, and also set program-wide at once, for
    // messages shown while the window is still loading.
    m_messageTitle = title;
    app().program.MessageTitle = title;
}

void FormWindow::pressOnEnter(QAbstractButton *button)
{
    // One filter serves all buttons, as it keeps no state. The application object owns it, so that
    // object must exist before the first call.
    static EnterPresses *filter = new EnterPresses(QCoreApplication::instance());
    button->installEventFilter(filter);
}

void FormWindow::unload()
{
    // The flag tells closeEvent that the program is closing the window; without it a visible
    // window would refuse and start userClose again.
    m_programClose = true;
    close();
}

void FormWindow::wireField(QWidget *field, const QString &statusText, OnFocus onFocus)
{
    // Wiring a field again replaces its earlier entry. The last value is the type-ahead flag.
    m_wiring.insert(field, {statusText, onFocus, false});
    field->installEventFilter(this);
}

void FormWindow::wireTypeAhead(QComboBox *combo, const QString &statusText, OnFocus onFocus)
{
    // Only this function sets the type-ahead flag, which is why keyPress may cast such a field to
    // QComboBox unchecked.
    m_wiring.insert(combo, {statusText, onFocus, true});
    combo->installEventFilter(this);
}

void FormWindow::gotFocus(QWidget *field)
{
    const auto wiring = m_wiring.constFind(field);
    if (wiring == m_wiring.constEnd())
        return;
    // StatusOnly skips the selection and SelectOnly the status text; any other value does both.
    if (wiring->onFocus != OnFocus::StatusOnly)
        rtnSelectText();
    // An empty status text shows the default one.
    if (wiring->onFocus != OnFocus::SelectOnly)
        rtnStatusMessage(this, wiring->statusText);
}

void FormWindow::lostFocus(QWidget *) {}

// keyAscii is both input and answer: a rule that sets it to 0 makes eventFilter swallow the key.
void FormWindow::keyPress(QWidget *field, int &keyAscii)
{
    const auto wiring = m_wiring.constFind(field);
    if (wiring == m_wiring.constEnd())
        return;
    if (wiring->typeAhead)
        rtnComboKeyPress(static_cast<QComboBox *>(field), keyAscii);
    else
        rtnKeyPress(keyAscii, field);
}

bool FormWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QWidget *>(watched);
    // Objects that were not wired get the normal handling.
    if (!field || !m_wiring.contains(field))
        return QMainWindow::eventFilter(watched, event);
    bool swallow = false;
    ErrorBoundary(IgnoreError, [&] {
        switch (event->type()) {
        case QEvent::FocusIn:
            // Selecting on focus must come after the control's own handling.
            QMetaObject::invokeMethod(this, [this, f = QPointer<QWidget>(field)] {
                // The call is queued, so by now the field may be gone or the focus elsewhere; both
                // are checked. It also runs outside the ErrorBoundary around the switch and needs
                // its own.
                if (f && f->hasFocus())
                    ErrorBoundary(IgnoreError, [&] { gotFocus(f); });
            }, Qt::QueuedConnection);
            break;
        case QEvent::FocusOut: {
            // The focus is still on its way to the next control: nothing that
            // runs now may let the mouse release of the click that moves it
            // overtake its press.
            const HoldPendingEvents hold;
            lostFocus(field);
            break;
        }
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            // Combinations such as Ctrl+C are commands, not text, and skip the key rules. Shift
            // isn't listed, so capitals are still checked.
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                break;
            // Stays 0 for keys without a code here, such as arrows or letters beyond 127; they
            // reach the control unchecked. The key 7 gives 55.
            int ascii = 0;
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                ascii = 13;
            else if (key->key() == Qt::Key_Backspace)
                ascii = 8;
            else if (key->text().size() == 1 && key->text()[0].unicode() >= 32 && key->text()[0].unicode() < 128)
                ascii = key->text()[0].unicode();
            if (ascii == 0)
                break;
            const int before = ascii;
            keyPress(field, ascii);
            swallow = ascii == 0 && before != 0;
            break;
        }
        default:
            break;
        }
    });
    // A swallowed key returns true, so the control never sees it.
    return swallow || QMainWindow::eventFilter(watched, event);
}

void FormWindow::wireStandardMenus()
{
    if (auto *entry = findChild<QAction *>(QStringLiteral("mnuReturn"))) {
        // Escape leaves the window too; the menu shows the first shortcut.
        entry->setShortcuts({entry->shortcut(), QKeySequence(Qt::Key_Escape)});
        handle(entry, &QAction::triggered, "mnuReturn_Click", [this] { returnToMainMenu(); });
    }
    if (auto *entry = findChild<QAction *>(QStringLiteral("mnuAbout")))
        handle(entry, &QAction::triggered, "mnuAbout_Click", [this] { showAbout(); });
    if (auto *entry = findChild<QAction *>(QStringLiteral("mnuPrintSetup")))
        handle(entry, &QAction::triggered, "mnuPrintSetup_Click", [] { rtnMenuUnavailable(); });
    // Help Topics: the window's page; F1: the focused control's topic, else the
    // window's (unless a menu entry of the window already answers F1).
    if (auto *entry = findChild<QAction *>(QStringLiteral("mnuContents")))
        handle(entry, &QAction::triggered, "mnuContents_Click", [this] { showHelp(nullptr); });
    // Ends the function early if an action already has the help key, since two actions with one
    // shortcut in a window would make it ambiguous.
    for (const QAction *entry : findChildren<QAction *>())
        if (entry->shortcut() == QKeySequence(QKeySequence::HelpContents))
            return;
    auto *help = new QAction(this);
    help->setObjectName(QStringLiteral("helpKey"));
    help->setShortcut(QKeySequence::HelpContents);
    help->setShortcutContext(Qt::WindowShortcut);
    // The focused control is looked up when the key is pressed; there may be none, which showHelp
    // accepts.
    handle(help, &QAction::triggered, "Form_KeyDown", [this] { showHelp(QApplication::focusWidget()); });
    // A shortcut works only once its action has been added to a widget.
    addAction(help);
}

void FormWindow::showHelp(QWidget *focused)
{
    // Goes from the control's topic to the window's and last to the page named after the window; 0
    // means no topic at each step.
    int topic = focused ? HelpTopic(focused) : 0;
    if (topic == 0)
        topic = HelpTopic(this);
    // A window without a topic number has its page under its own name.
    if (topic == 0)
        rtnHelpContents(objectName());
    else
        rtnHelpTopic(topic);
}

void FormWindow::returnToMainMenu()
{
    ErrorBoundary(IgnoreError, [this] {
        // The main window is shown before this one unloads: by default Qt ends the application
        // when its last visible window closes.
        if (MainWindowControl *mainWindow = app().installed.mainWindow)
            mainWindow->showMainWindow();
        DefaultCursor();
        unload();
    });
}

void FormWindow::setAboutWindow(std::function<void(QWidget *caller)> open)
{
    aboutWindow() = std::move(open);
}

void FormWindow::showAbout()
{
    if (aboutWindow())
        aboutWindow()(this);
    else
        rtnMenuUnavailable();
}

// The default way out is the same as mnuReturn.
void FormWindow::userClose()
{
    returnToMainMenu();
}

void FormWindow::closeEvent(QCloseEvent *event)
{
    // A user's close comes here twice: first it is refused and userClose queued, then unload sets
    // the flag and the second close passes. A hidden window closes directly.
    if (!m_programClose && isVisible()) {
        // Closed by the user: the window's own way out, which unloads it once
        // this close has finished.
        event->ignore();
        QMetaObject::invokeMethod(this, [this] { runHandler("Form_QueryUnload", [this] { userClose(); }); }, Qt::QueuedConnection);
        return;
    }
    QMainWindow::closeEvent(event);
}

void FormWindow::writeFields(const FieldValues &fields)
{
    // Fields are found by object name; a name with no line edit in this window is skipped.
    for (const FieldValue &value : fields)
        if (auto *field = findChild<QLineEdit *>(value.field))
            field->setText(value.text);
}

// Messages are shown one after another, and the focus moves only after each is answered. With
// fieldsFirst false the texts are written last, so a field cleared by a notice is filled again if
// it is among them.
void FormWindow::applyOutcome(const Outcome &outcome)
{
    if (outcome.fieldsFirst)
        writeFields(outcome.written);
    for (const Notice &notice : outcome.messages) {
        ProgramValues &p = app().program;
        p.MessageText = notice.text;
        // Each answer replaces the one before, so the last message's answer remains.
        p.MsgResponse = MsgBox(notice.text, notice.style, notice.programTitle ? p.ProgramTitle : messageTitle());
        auto *field = notice.focusField.isEmpty() ? nullptr : findChild<QWidget *>(notice.focusField);
        if (!field)
            continue;
        if (auto *entry = qobject_cast<QLineEdit *>(field); entry && notice.clearField)
            entry->clear();
        field->setFocus();
    }
    if (!outcome.fieldsFirst)
        writeFields(outcome.written);
}

void FormWindow::beginLoad(const QString &title, int sizeCode)
{
    BusyCursor();
    // The title must be set before rtnFormSetup, which builds the caption from it.
    setMessageTitle(title);
    LoadFieldsDisabled(this);
    rtnFormSetup(this, sizeCode);
}

// Closes what beginLoad opened: the result fields get their locked look and the busy cursor ends.
void FormWindow::endLoad(const QList<QLineEdit *> &resultFields)
{
    for (QLineEdit *result : resultFields)
        SetResultField(result);
    DefaultCursor();
}

void FormWindow::setUpCalculatorToolbar(const std::function<void()> &print)
{
    SetToolbars(this, Toolbar::Print | Toolbar::Return, 32);
    const auto entry = [this](const char *name) { return findChild<QAction *>(QLatin1String(name)); };
    if (QAction *printEntry = entry("mnuPrint"))
        handle(printEntry, &QAction::triggered, "mnuPrint_Click", print);
    // Buttons trigger the menu entry instead of the handler, so both ways run the same code and a
    // disabled entry also stops its button. Pairs with a button or entry missing are skipped, as
    // help is with the set built above.
    const std::pair<const char *, const char *> buttons[] = {{"print", "mnuPrint"}, {"return", "mnuReturn"}, {"help", "mnuContents"}};
    for (const auto &[key, name] : buttons) {
        QAction *button = findChild<QAction *>(QStringLiteral("Toolbar1_") + QLatin1String(key));
        if (button && entry(name))
            connect(button, &QAction::triggered, entry(name), &QAction::trigger);
    }
}

void FormWindow::beginCalculatorLoad(const QString &title)
{
    beginLoad(title, CalculatorSizeCode);
}

void FormWindow::endCalculatorLoad(const QList<QLineEdit *> &resultFields)
{
    endLoad(resultFields);
    // Hidden only after loading is done; returnToMainMenu shows it again.
    if (MainWindowControl *mainWindow = app().installed.mainWindow)
        mainWindow->hideMainWindow();
}

// Returns only when the window has been destroyed, not just hidden, so the window must delete
// itself on closing.
void ShowModalWindow(QWidget *window)
{
    QPointer<QWidget> shown(window);
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    window->activateWindow();
    // If the window was already destroyed while being shown, quit came before exec and had no
    // effect; entering the loop then would wait forever.
    if (shown)
        loop.exec();
}

}  // namespace kv
