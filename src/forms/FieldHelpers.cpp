/*
 * Gives windows their shared field behaviour: status text, key handling, type-ahead, list filling
 * and selection, clearing and placing. State sits in app().form and app().program:
 * rtnComboKeyPress carries its search text, list and last key time from one key to the next in
 * ComboSearch, and takes its time limit from GetKeyPressTime. SetComboElement and ClearFormFields
 * change fields under a ModeHold, so code that runs on those changes sees mode 0. ClearFormFields
 * needs the window's field rules loaded beforehand, since it finds a control's page through
 * FieldRuleIndex.
 */
#include "forms/FieldHelpers.h"

#include "core/ControlDatabase.h"
#include "core/DataAccess.h"
#include "core/ErrorHandler.h"
#include "core/NumberFormat.h"
#include "core/ProgramValues.h"
#include "core/RunLog.h"
#include "forms/Controls.h"
#include "forms/FieldMetadata.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/RegistryStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>

#include <algorithm>

namespace kv {

namespace {


// Keeps FormMode(slot) at 0 while the program changes fields itself.
class ModeHold
{
public:
    explicit ModeHold(int slot) : m_slot(slot)
    {
        if (slot < 0 || slot > 20)
            throw AppError(9, QStringLiteral("Subscript out of range"));
        m_kept = app().form.FormMode[size_t(slot)];
        app().form.FormMode[size_t(slot)] = 0;
    }
    // Runs on each way out of the scope, an early return or an exception included, so the old mode
    // comes back without a call of its own.
    ~ModeHold() { app().form.FormMode[size_t(m_slot)] = m_kept; }

private:
    int m_slot;
    short m_kept;
};

double secondsSinceMidnight()
{
    return Now().time().msecsSinceStartOfDay() / 1000.0;
}

QLabel *statusPanel(QWidget *window)
{
    auto *bar = window ? window->findChild<QStatusBar *>(QStringLiteral("StatusBar1")) : nullptr;
    return bar ? bar->findChild<QLabel *>(QStringLiteral("Panel1")) : nullptr;
}

}  // namespace

QString CleanStatusText(const QString &text)
{
    QString clean = text;
    // The pair goes first, as one line end. Two such pairs in a row become two blanks here and one
    // below; taken as four single characters they would become four blanks, and the one pass over
    // double blanks would leave two.
    clean.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    clean.replace(QLatin1Char('\n'), QLatin1Char(' '));
    clean.replace(QLatin1Char('\r'), QLatin1Char(' '));
    clean.replace(QStringLiteral("  "), QStringLiteral(" "));
    return clean;
}

void rtnStatusMessage(QWidget *window, const QVariant &text)
{
    // A null variant typed as a string is let through and counts as an empty message, which brings
    // back the default text.
    if (text.isNull() && text.typeId() != QMetaType::QString)
        return;
    ErrorBoundary(IgnoreError, [&] {
        const QString clean = CleanStatusText(text.toString());
        if (QLabel *panel = statusPanel(window)) {
            panel->setText(clean.isEmpty() ? app().form.DefaultStatusText : clean);
            // Painted at once, and it stays until the next message: nothing waits for it.
            panel->repaint();
        }
        // Logged even when the window has no panel, and as the cleaned text itself, not the
        // default text shown in place of an empty one.
        rtnWriteLog(clean);
    });
}

void rtnSelectText()
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused || !focused->window()->isVisible())
        return;
    if (auto *edit = qobject_cast<QLineEdit *>(focused))
        edit->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(focused); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto *text = qobject_cast<QPlainTextEdit *>(focused))
        text->selectAll();
}

void rtnKeyPress(int &keyAscii, QWidget *control)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        SendKey(control, Qt::Key_Tab);
        return;
    }
    if (keyAscii == 8) {
        auto *edit = qobject_cast<QLineEdit *>(control);
        // The start of the selection, else the caret; 0 for a control that is not a line edit. At
        // 0 the key stays 8 for the caller.
        const int start = edit ? (edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition()) : 0;
        if (start != 0) {
            keyAscii = 0;
            // With the caret after the b of "abc", Left moves it from 2 to 1 and Delete takes the
            // b.
            SendKey(control, Qt::Key_Left);
            SendKey(control, Qt::Key_Delete);
        }
    }
}

void rtnComboKeyPress(QComboBox *combo, int &keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        SendKey(combo, Qt::Key_Tab);
        return;
    }
    if (keyAscii < 32 || keyAscii > 127)
        return;
    auto &search = app().form.ComboSearch;
    const int delay = GetKeyPressTime(0);
    const double now = secondsSinceMidnight();
    double since = now - search.LastKeyTime;
    // The clock restarts at midnight: a last key at 86399.5 and one now at 0.5 give -86399, which
    // becomes 1 second.
    if (since < 0)
        since += 86400;
    const QChar typed = QChar(keyAscii);
    // With a delay of 1, S and then m after 0.4 seconds search for "Sm"; after 1.2 seconds the m
    // starts afresh. Another list starts afresh too, so letters typed in one do not count in the
    // next.
    if (search.ComboWindow != combo || since >= delay) {
        search.SearchText = typed;
        search.ComboWindow = combo;
    } else {
        search.SearchText += typed;
    }
    // A choice made by typing is a choice like a click: the list's handlers run.
    const int found = combo->findText(search.SearchText, Qt::MatchStartsWith);
    // setCurrentIndex does not send activated, so it is sent by hand. A match that is already
    // selected sends nothing, and with no match the selection stays.
    if (found >= 0 && found != combo->currentIndex()) {
        combo->setCurrentIndex(found);
        emit combo->activated(found);
    }
    keyAscii = 0;
    search.LastKeyTime = now;
}

int GetKeyPressTime(int newValue)
{
    const ProgramValues &p = app().program;
    const QString key = QStringLiteral("SOFTWARE\\%1\\%2\\%3").arg(p.CompanyShortName, p.ProgramName, p.ProgramVersion);
    QString stored;
    const bool read = GetRegValue(RegRoot::LocalMachine, key, QStringLiteral("Key Press Time"), stored);
    if (newValue != 0) {
        QVariant value = FormatNumber(newValue, QStringLiteral("0"));
        SetRegValue(RegRoot::LocalMachine, key, QStringLiteral("Key Press Time"), value, RegType::String);
        return newValue;
    }
    if (read)
        return int(std::lround(ReadNumber(stored)));
    QVariant one = QStringLiteral("1");
    SetRegValue(RegRoot::LocalMachine, key, QStringLiteral("Key Press Time"), one, RegType::String);
    return 1;
}

void rtnMenuUnavailable()
{
    ProgramValues &p = app().program;
    p.MessageText = QStringLiteral("This menu selection is not currently available");
    Beep();
    p.MsgResponse = short(MsgBox(p.MessageText, Msg::Information | Msg::OkOnly, p.MessageTitle));
}

int SetComboElement(QComboBox *combo, const QVariant &value, int slot)
{
    int result = 0;
    Guarded(QStringLiteral("SetComboElement"), [&] {
        ModeHold hold(slot);
        if (value.isNull()) {
            combo->setCurrentIndex(-1);
            return;
        }
        bool numeric = false;
        value.toString().trimmed().toDouble(&numeric);
        if (!numeric) {
            combo->setCurrentIndex(-1);
            result = -1;
            return;
        }
        const double wanted = ReadNumber(value.toString());
        for (int i = 0; i < combo->count(); ++i) {
            const QVariant data = combo->itemData(i);
            // An entry without data would read as 0 and match a wanted 0, hence the isValid test.
            // The comparison is by number, so the text "3" finds the entry holding 3; the first
            // match wins.
            if (data.isValid() && data.toDouble() == wanted) {
                combo->setCurrentIndex(i);
                return;
            }
        }
        // No entry carries the number: the selection stays as it was, unlike the Null and
        // non-number cases, which clear it.
        result = -1;
    });
    return result;
}

QVariant GetComboValue(QComboBox *combo)
{
    QVariant value;
    Guarded(QStringLiteral("GetComboValue"), [&] {
        if (combo->currentIndex() >= 0)
            value = combo->currentData();
    });
    return value;
}

int rtnLoadCombo(QComboBox *combo, const QString &sql, const QVariant &idColumn, const QString &textColumn,
                 const QVariant &firstEntry)
{
    BusyCursor();
    ProcessEvents();
    // No handler of the list's own signals runs while it is emptied, filled and left without a
    // selection; the block ends with the function.
    const QSignalBlocker quiet(combo);
    try {
        Connection connection;
        connection.setConnectionString(app().db.CurrentConnect);
        connection.setConnectionTimeout(30);
        connection.open();
        combo->clear();
        const QString first = firstEntry.toString();
        // A first entry such as "<All>" carries -1, other text carries 0. It goes in before the
        // query runs, so it stays when the result has no rows.
        if (!first.isEmpty())
            combo->addItem(first, first.startsWith(QLatin1Char('<')) ? -1 : 0);
        Recordset rs = connection.openRecordset(CleanSQL(sql));
        rs.moveFirst();
        const bool withId = !idColumn.isNull() && !idColumn.toString().isEmpty();
        for (; !rs.eof(); rs.moveNext()) {
            try {
                const QVariant text = rs.field(textColumn);
                if (text.isNull() || text.toString().isEmpty())
                    continue;
                QVariant id;
                if (withId) {
                    bool ok = false;
                    // The number must be a whole one in 32 bits: "12" gives 12, while "12.5" or a
                    // Null throws a mismatch, and the catch below drops that row and goes on with
                    // the next.
                    const qint32 number = rs.field(idColumn.toString()).toString().toInt(&ok);
                    if (!ok)
                        throw AppError(err::TypeMismatch, QStringLiteral("Type mismatch"));
                    id = number;
                }
                QString shown = text.typeId() == QMetaType::Double ? NumberText(text.toDouble()) : text.toString().trimmed();
                combo->addItem(shown, id);
            } catch (const AppError &e) {
                if (e.number() != err::TypeMismatch)
                    throw;
            }
        }
        rs.close();
        combo->setCurrentIndex(-1);
        DefaultCursor();
        return 0;
    } catch (const std::exception &) {
        const AppError error = currentError();
        DefaultCursor();
        // An empty result leaves the list empty. Any other failure (a database
        // that can no longer be read, a query in error) is said, so that an
        // empty list never stands for it.
        if (error.number() != err::NoCurrentRow) {
            ProgramValues &p = app().program;
            p.MessageText = QStringLiteral("The list could not be filled from the database:") + QLatin1Char('\n') + error.description();
            rtnWriteLog(p.MessageText);
            MsgBox(p.MessageText, Msg::Critical, p.MessageTitle);
        }
        return -1;
    }
}

void ClearFormFields(QWidget *window, int slot)
{
    Guarded(QStringLiteral("ClearFormFields"), [&] {
        ModeHold hold(slot);
        const FormState &form = app().form;
        for (QWidget *control : WindowControls(window)) {
            const qsizetype entry = FieldRuleIndex(control);
            // Fields with a negative tab number, which EnableDisableFormFields handles on each
            // page, are not cleared: slot is never negative here, as ModeHold has checked it.
            if (entry < 0 || form.FieldTabNumbers.value(entry) != slot)
                continue;
            if (auto *edit = qobject_cast<QLineEdit *>(control))
                edit->clear();
            else if (auto *text = qobject_cast<QPlainTextEdit *>(control))
                text->clear();
            else if (auto *list = qobject_cast<QListWidget *>(control))
                list->clearSelection();
            else if (auto *combo = qobject_cast<QComboBox *>(control))
                combo->setCurrentIndex(-1);
            else if (auto *check = qobject_cast<QCheckBox *>(control))
                check->setChecked(false);
            else if (auto *option = qobject_cast<QRadioButton *>(control)) {
                // The checked button of an auto-exclusive group cannot be unchecked, so the
                // property is off for the moment of clearing and then put back.
                const bool exclusive = option->autoExclusive();
                option->setAutoExclusive(false);
                option->setChecked(false);
                option->setAutoExclusive(exclusive);
            }
        }
    });
}

void rtnCenterForm(QWidget *window)
{
    // Over the main menu while it is on screen, else in the middle of the screen.
    const QWidget *menu = nullptr;
    for (const QWidget *top : QApplication::topLevelWidgets())
        if (top != window && top->isVisible() && top->objectName() == QLatin1String("MainMenu"))
            menu = top;
    const QScreen *screen = menu ? menu->screen() : window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    frame.moveCenter(menu ? menu->frameGeometry().center() : area.center());
    // Wholly on the screen; one larger than the screen (a large scale on a
    // small screen) from its top left corner, so that its caption shows.
    frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
    // bottom() is the last row inside, hence the + 1. With a free area from 0 to 1079, a frame 600
    // high at 700 moves up to 480; one 1200 high would come to -120, and max holds it at 0.
    frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
    window->move(frame.topLeft());
}

}  // namespace kv
