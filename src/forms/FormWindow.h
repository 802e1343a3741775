// The base of every window: the field events (GotFocus, LostFocus, KeyPress)
// wired to the field helpers, F1 help, the standard menu entries and the close
// rule, in one place for all windows.
#pragma once

#include "calc/Outcome.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QComboBox;
class QLineEdit;

namespace kv {

class FormWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit FormWindow(QWidget *parent = nullptr);
    ~FormWindow() override;

    // How a field reacts when it gets the focus.
    enum class OnFocus { SelectAndStatus, SelectOnly, StatusOnly };

    // Wires a text box or list: GotFocus selects its text and shows statusText
    // (empty: the default status text), KeyPress moves on with Enter.
    void wireField(QWidget *field, const QString &statusText = {}, OnFocus onFocus = OnFocus::SelectAndStatus);
    // Wires a drop-down list with type-ahead search.
    void wireTypeAhead(QComboBox *combo, const QString &statusText = {}, OnFocus onFocus = OnFocus::SelectAndStatus);

    // The title of this window's messages. Set in the window's load; every
    // event handler of the window makes it the program's MessageTitle while it
    // runs, so another window's title never reaches this window's messages.
    void setMessageTitle(const QString &title);
    QString messageTitle() const { return m_messageTitle; }

    // Results are written into the text boxes of their names, in order.
    void writeFields(const FieldValues &fields);
    // A calculation's outcome: its messages in order, each under this
    // window's message title (or the program's, as the notice says), with the
    // focus on its field (an entry a warning names is emptied first); then
    // its texts, or the texts first when the outcome asks for that.
    void applyOutcome(const Outcome &outcome);

    // The load steps every window shares. beginLoad, right after setupUi: the
    // busy cursor, the window's message title, its field rules (help topics,
    // tool tips, lengths) and its set-up at the size of `sizeCode` (title,
    // place, status bar, menus). endLoad, last: the result fields shown as
    // results and the default cursor back.
    void beginLoad(const QString &messageTitle, int sizeCode);
    void endLoad(const QList<QLineEdit *> &resultFields = {});
    // The same for a calculator: the calculators' size, and the main menu
    // hidden while the calculator is open.
    void beginCalculatorLoad(const QString &messageTitle);
    void endCalculatorLoad(const QList<QLineEdit *> &resultFields);

    // The calculators' toolbar, Print and Return: each button runs its menu
    // entry; the Print entry (Ctrl+P) runs `print`.
    void setUpCalculatorToolbar(const std::function<void()> &print);

    // Enter on the focused button presses it, as Space does.
    void pressOnEnter(QAbstractButton *button);

    // Unloads the window from the program's own code (no close rule runs).
    void unload();
    bool unloadingFromProgram() const { return m_programClose; }

    // What "&About Program" opens from a window (the caller); until it is
    // set, the entry answers that it is not available.
    static void setAboutWindow(std::function<void(QWidget *caller)> open);

    // Every loaded window, first loaded first.
    static QList<FormWindow *> loadedWindows();
    // Unloads every loaded window, last loaded first.
    static void unloadAll();

    // Connects a signal to an event handler of this window, run under the
    // standard error handler with the label "<window>:<procedure>".
    template <typename Sender, typename Signal, typename Handler>
    void handle(Sender *sender, Signal signal, const char *procedure, Handler handler)
    {
        connect(sender, signal, this, [this, procedure, handler] { runHandler(procedure, handler); });
    }
    void runHandler(const char *procedure, const std::function<void()> &handler);

protected:
    // Field events; the defaults run the wiring above.
    virtual void gotFocus(QWidget *field);
    virtual void lostFocus(QWidget *field);
    // keyAscii 0 swallows the key.
    virtual void keyPress(QWidget *field, int &keyAscii);

    // The standard menu actions.
    virtual void returnToMainMenu();
    virtual void showAbout();
    // A close that does not come from the program's code.
    virtual void userClose();

    // Connects mnuReturn, mnuAbout, mnuPrintSetup and mnuContents when the
    // window has them, and F1; call after the window's controls exist.
    void wireStandardMenus();
    // Shows the help of the focused control (or null), else of the window.
    void showHelp(QWidget *focused);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Wiring
    {
        QString statusText;
        OnFocus onFocus;
        bool typeAhead;
    };
    QHash<const QWidget *, Wiring> m_wiring;
    QString m_messageTitle;
    bool m_programClose = false;
};

// Shows `window` application-modal and returns once it has been unloaded
// (deleted); returns at once when it unloaded itself while being shown.
void ShowModalWindow(QWidget *window);

}  // namespace kv
