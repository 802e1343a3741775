/*
 * Applies the field rules of the control database to a window. LoadFieldsDisabled comes first: it
 * fills FieldNames, FieldDisableOn and FieldTabNumbers in app().form, three lists sharing one
 * index, which hold the rules of one window at a time. EnableDisableFormFields then finds a
 * control's entry through FieldRuleIndex and weighs its code against the page's FormMode, so a new
 * mode takes effect with the next call. ValidFields reads the table afresh and hands the controls
 * to ErrorField, which shows the message and moves the focus to the field in error.
 */
#include "forms/FieldMetadata.h"

#include "core/DataAccess.h"
#include "core/ErrorHandler.h"
#include "core/ProgramValues.h"
#include "forms/Controls.h"
#include "forms/FieldState.h"
#include "forms/FormSetup.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace kv {

namespace {

constexpr int MaxFields = 500;

Connection &controlDatabase()
{
    if (!app().db.ControlDatabase)
        throw objectNotSet();
    return *app().db.ControlDatabase;
}

bool columnExists(const QString &probe)
{
    try {
        Recordset rs = controlDatabase().openRecordset(probe);
        rs.close();
        return true;
    } catch (const AppError &e) {
        // The engine takes a column it does not know for a parameter without a value, so this
        // error means the column is absent; other errors are passed on.
        if (e.number() == err::TooFewParameters)
            return false;
        throw;
    }
}

short requiredNumber(const QVariant &value)
{
    if (value.isNull())
        throw invalidUseOfNull();
    return short(value.toInt());
}

// Sets colour and lock at once but hands the tab stop back in tabStopValue; the caller applies it
// with SetTabStop.
void disableControl(QWidget *control, bool &tabStopValue, bool tabStopWhenDisabled)
{
    if (rtnTakesBackColor(control))
        SetBackColor(control, app().program.LockedBackColor);
    tabStopValue = tabStopWhenDisabled;
    // Check boxes, option buttons, push buttons and group boxes have no read-only state, so they
    // are disabled; text and lists are locked instead.
    if (rtnUsesEnabled(control))
        control->setEnabled(false);
    else
        SetLocked(control, true);
}

void enableControl(QWidget *control, const QColor &color, bool &tabStopValue)
{
    if (rtnTakesBackColor(control))
        SetBackColor(control, color);
    tabStopValue = true;
    if (rtnUsesEnabled(control))
        control->setEnabled(true);
    else
        SetLocked(control, false);
}


}  // namespace

// The result also indexes FieldDisableOn and FieldTabNumbers; test it for -1 before use.
qsizetype FieldRuleIndex(const QWidget *control)
{
    const QStringList &names = app().form.FieldNames;
    for (qsizetype entry = 0; entry < names.size(); ++entry)
        if (FieldNameGoverns(names[entry], control))
            return entry;
    return -1;
}

void LoadFieldsDisabled(QWidget *window)
{
    Guarded(QStringLiteral("LoadFieldsDisabled"), [&] {
        FormState &form = app().form;
        // Emptied before the query, so a window without rows ends with no rules rather than those
        // of the window loaded before.
        form.FieldNames.clear();
        form.FieldDisableOn.clear();
        form.FieldTabNumbers.clear();
        form.FieldCount = 0;
        // The query names these two columns only where the table has them; naming an absent one
        // would make the whole query fail.
        const bool helpColumn = columnExists(QStringLiteral("SELECT COUNT(HelpContextID) as cnt FROM FormFieldsDisabled"));
        const bool tipColumn = columnExists(QStringLiteral("SELECT COUNT(ToolTipText) as cnt FROM FormFieldsDisabled"));
        // The window's name goes in as a parameter, never as SQL text.
        const QString sql = QStringLiteral("SELECT ") + (helpColumn ? QStringLiteral("HelpContextID, ") : QString())
                            + (tipColumn ? QStringLiteral("ToolTipText, ") : QString())
                            + QStringLiteral("TabNumber, FieldName, DisableOn,  FieldSize ") + QStringLiteral("FROM FormFieldsDisabled ")
                            + QStringLiteral("WHERE FormName = ?");
        Recordset rs = controlDatabase().query(sql, {window->objectName()});
        if (rs.eof())
            return;
        rs.moveFirst();
        for (int row = 1; !rs.eof(); rs.moveNext(), ++row) {
            if (row > MaxFields)
                throw AppError(9, QStringLiteral("Subscript out of range"));
            const QString name = rs.field(QStringLiteral("FieldName")).toString();
            form.FieldNames << name;
            form.FieldDisableOn << requiredNumber(rs.field(QStringLiteral("DisableOn")));
            form.FieldTabNumbers << requiredNumber(rs.field(QStringLiteral("TabNumber")));
            form.FieldCount = row;
            if (helpColumn && !rs.field(QStringLiteral("HelpContextID")).isNull())
                SetHelpContextID(window, name, rs.field(QStringLiteral("HelpContextID")).toInt());
            if (tipColumn && !rs.field(QStringLiteral("ToolTipText")).isNull())
                SetToolTipText(window, name, rs.field(QStringLiteral("ToolTipText")).toString());
            SetFieldMaxLength(window, name, rs.field(QStringLiteral("FieldSize")));
        }
        rs.close();
        // The window paints what it has before its loading goes on; nothing waits.
        ProcessEvents();
    });
}

void SetToolTipText(QWidget *window, const QString &fieldName, const QString &toolTip)
{
    for (QWidget *control : ControlsNamed(window, fieldName))
        if (control->toolTip().isEmpty())
            control->setToolTip(toolTip);
}

void SetHelpContextID(QWidget *window, const QString &fieldName, int helpContextId)
{
    // The window's own topic, matched without regard to case. It is taken before the test below,
    // so here 0 or less is set as well.
    if (fieldName.toUpper() == QLatin1String("<FORM>")) {
        SetHelpTopic(window, helpContextId);
        return;
    }
    if (helpContextId <= 0)
        return;
    for (QWidget *control : ControlsNamed(window, fieldName))
        SetHelpTopic(control, helpContextId);
}

void SetFieldMaxLength(QWidget *window, const QString &fieldName, const QVariant &fieldSize)
{
    // Null or a size below 1 sets no limit. Qt cuts text already in the box to the new length.
    if (fieldSize.isNull() || fieldSize.toInt() < 1)
        return;
    for (QWidget *control : ControlsNamed(window, fieldName))
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->setMaxLength(fieldSize.toInt());
}

// The enable argument takes part in code 4 alone; the other codes go by mode and page or have a
// fixed outcome.
void EnableDisableFormFields(QWidget *window, bool enable, int slot, bool tabStopWhenDisabled)
{
    Guarded(QStringLiteral("EnableDisableFormFields"), [&] {
        const ProgramValues &p = app().program;
        const FormState &form = app().form;
        if (slot < 0 || slot > 20)
            throw AppError(9, QStringLiteral("Subscript out of range"));
        const short mode = form.FormMode[size_t(slot)];
        const QColor baseColor = enable ? p.NormalBackColor : p.LockedBackColor;
        for (QWidget *control : WindowControls(window)) {
            // Locked before a rule is looked up: a text or list control without a rule, of another
            // page, or with code 32 or an unlisted code stays locked.
            SetLocked(control, true);
            if (!rtnIsFieldControl(control))
                continue;
            const qsizetype entry = FieldRuleIndex(control);
            if (entry < 0)
                continue;  // no rule: the control keeps its own tab stop
            const short t = form.FieldTabNumbers[entry];
            if (t != slot && t >= 0)
                continue;
            bool tabStop = TabStop(control);
            // Past the test above this is true just for a negative tab number, which is let
            // through on each page. It disables codes 0, 2 and 6 whatever the mode; codes 1 and 5
            // do not ask for it.
            const bool otherPage = t != slot;
            switch (form.FieldDisableOn[entry]) {
            case 0:
                if (mode == 0 || mode == 4 || otherPage)
                    disableControl(control, tabStop, tabStopWhenDisabled);
                else
                    enableControl(control, p.NormalBackColor, tabStop);
                break;
            case 1:
            case 5:
                // Code 1 is disabled in mode 2 and enabled in mode 1; code 2 below is the other
                // way round. Codes 5 and 6 follow 1 and 2 but show the highlight colour when
                // enabled.
                if (mode == 0 || mode == 2 || mode == 4)
                    disableControl(control, tabStop, tabStopWhenDisabled);
                else
                    enableControl(control, form.FieldDisableOn[entry] == 5 ? p.HighlightBackColor : p.NormalBackColor, tabStop);
                break;
            case 2:
            case 6:
                if (mode == 0 || mode == 1 || mode == 4 || otherPage)
                    disableControl(control, tabStop, tabStopWhenDisabled);
                else
                    enableControl(control, form.FieldDisableOn[entry] == 6 ? p.HighlightBackColor : p.NormalBackColor, tabStop);
                break;
            case 3:
                disableControl(control, tabStop, tabStopWhenDisabled);
                break;
            case 4:
                // On its own page the field goes by enable, whatever the mode. A negative tab
                // number never equals slot, so such a field goes by enable only in mode 2 and is
                // disabled otherwise.
                if (t == slot || mode == 2) {
                    if (rtnTakesBackColor(control))
                        SetBackColor(control, enable ? p.HighlightBackColor : baseColor);
                    tabStop = tabStopWhenDisabled ? true : enable;
                    if (rtnUsesEnabled(control))
                        control->setEnabled(enable);
                    else
                        SetLocked(control, !enable);
                } else {
                    disableControl(control, tabStop, tabStopWhenDisabled);
                }
                break;
            case 8:
            case 12:
                // No mode is tested: codes 8 and 12 are enabled even in modes 0 and 4.
                enableControl(control, form.FieldDisableOn[entry] == 12 ? p.HighlightBackColor : p.NormalBackColor, tabStop);
                break;
            case 32:
                tabStop = true;
                break;
            default:
                break;
            }
            SetTabStop(control, tabStop);
        }
        window->update();
        RefreshToolbarMode(window, false, slot);
    });
}

void rtnEnableDisableField(QWidget *, QWidget *control, int code)
{
    Guarded(QStringLiteral("rtnEnableDisableField"), [&] {
        const ProgramValues &p = app().program;
        SetLocked(control, true);
        // A control that is no field control, or a code not listed, ends up without a tab stop; a
        // text or list control is then also left locked.
        bool tabStop = false;
        if (rtnIsFieldControl(control)) {
            // These codes are not weighed against FormMode: 0 enables in any mode, while a 0 in
            // FieldDisableOn means disabled in modes 0 and 4.
            switch (code) {
            case 0:
                enableControl(control, p.NormalBackColor, tabStop);
                control->setVisible(true);
                break;
            case 4:
                enableControl(control, p.HighlightBackColor, tabStop);
                control->setVisible(true);
                break;
            case 3:
                disableControl(control, tabStop, false);
                control->setVisible(true);
                break;
            case 16:
                disableControl(control, tabStop, false);
                control->setVisible(false);
                break;
            default:
                break;
            }
        }
        SetTabStop(control, tabStop);
        if (QWidget *active = QApplication::activeWindow())
            active->update();
    });
}

bool ValidFields(QWidget *window, int slot)
{
    bool valid = true;
    Guarded(QStringLiteral("ValidFields"), [&] {
        if (slot < 0 || slot > 20)
            throw AppError(9, QStringLiteral("Subscript out of range"));
        const ProgramValues &p = app().program;
        const short mode = app().form.FormMode[size_t(slot)];
        // Read again from the table because the loaded lists keep no description, size or
        // sequence. A Null TabNumber brings the row in for each page.
        Recordset rs = controlDatabase().query(QStringLiteral("SELECT * FROM FormFieldsDisabled ") + QStringLiteral("WHERE FormName=? ")
                                                   + QStringLiteral("AND (TabNumber=? OR isnull(TabNumber)) ")
                                                   + QStringLiteral("ORDER BY FieldSequence;"),
                                               {window->objectName(), slot});
        bool required = false;
        for (; !rs.eof(); rs.moveNext()) {
            const QVariant size = rs.field(QStringLiteral("FieldSize"));
            if (size.isNull())
                continue;
            const int code = rs.field(QStringLiteral("DisableOn")).toInt();
            // Codes that EnableDisableFormFields enables in the normal colour in this mode are the
            // ones to fill in: 1 in mode 1, 2 in mode 2, 0 and 8 in both. In other modes nothing
            // is required, and only the length of text is checked.
            if (mode == 1)
                required = code == 0 || code == 1 || code == 8;
            else if (mode == 2)
                required = code == 0 || code == 2 || code == 8;
            const bool everyPage = rs.field(QStringLiteral("TabNumber")).isNull();
            for (QWidget *control : ControlsNamed(window, rs.field(QStringLiteral("FieldName")).toString())) {
                bool needed = required;
                // A hidden field cannot be filled in, and one that belongs to each page may be
                // locked on this one. Text that is too long is still reported.
                if (!control->isVisible() || (everyPage && IsLocked(control)))
                    needed = false;
                // A locked, highlighted or result box is not the user's to fill.
                if (needed && rtnTakesBackColor(control)) {
                    const QColor color = BackColor(control);
                    if (color == p.LockedBackColor || color == p.HighlightBackColor || color == ResultBackColor())
                        needed = false;
                }
                // The first error ends the check; later fields are not looked at.
                if (ErrorField(window, control, needed, rs.field(QStringLiteral("Description")).toString(), size.toInt())) {
                    valid = false;
                    return;
                }
            }
        }
    });
    return valid;
}

bool ErrorField(QWidget *, QWidget *control, bool required, const QString &description, int fieldSize)
{
    bool inError = false;
    Guarded(QStringLiteral("ErrorField"), [&] {
        ProgramValues &p = app().program;
        const QString first = description.left(1).toUpper();
        // contains() is true for an empty string, so the second test keeps an empty description
        // from getting "an". "Account" gives "an Account", "Customer" gives "a Customer".
        const QString article = QStringLiteral("AEIOU").contains(first) && !first.isEmpty() ? QStringLiteral("an ") : QStringLiteral("a ");
        QString message;
        if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            // Blanks at either end do not count: with a size of 5, "abcde " passes and "abcdef"
            // does not; blanks alone count as empty.
            const QString text = edit->text().trimmed();
            if (required && text.isEmpty())
                message = description + QStringLiteral(" is a required field");
            else if (text.size() > fieldSize)
                message = description + QStringLiteral(" must be") + QLatin1Char(' ') + QString::number(fieldSize)
                          + QStringLiteral(" characters or less");
        } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
            if (required && combo->currentIndex() < 0)
                message = QStringLiteral("Please select ") + article + description;
        } else if (auto *list = qobject_cast<QListWidget *>(control)) {
            if (required && list->selectedItems().isEmpty())
                message = QStringLiteral("Please select ") + article + description;
        } else if (qobject_cast<QCheckBox *>(control) || qobject_cast<QRadioButton *>(control)) {
            // Both states of a check box or option button are a valid answer, so neither is in
            // error even when required.
            return;
        } else {
            p.MessageText = QStringLiteral("Unable to Validate Data for ") + control->objectName();
            MsgBox(p.MessageText, Msg::Exclamation, p.MessageTitle);
            return;
        }
        if (message.isEmpty())
            return;
        Beep();
        p.MessageText = message;
        MsgBox(message, Msg::Exclamation, p.MessageTitle);
        control->setFocus();
        inError = true;
    }, {err::InvalidCall});
    return inError;
}

}  // namespace kv
