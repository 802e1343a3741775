// Field rules kept in the control database (FormFieldsDisabled): which fields
// are editable in which mode, their colours, help topics, tool tips, maximum
// lengths, and which must be filled in.
#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace kv {

// The entry of the loaded field list that governs the control (its own row,
// else the row of its array), or -1 when none does. Every routine that applies
// the field list to a control asks this.
qsizetype FieldRuleIndex(const QWidget *control);

// Reads the window's rows into the field list and applies help topics, tool
// tips and maximum lengths.
void LoadFieldsDisabled(QWidget *window);

void SetToolTipText(QWidget *window, const QString &fieldName, const QString &toolTip);
void SetHelpContextID(QWidget *window, const QString &fieldName, int helpContextId);
void SetFieldMaxLength(QWidget *window, const QString &fieldName, const QVariant &fieldSize);

// Applies the state codes of the field list to every control for page Slot.
void EnableDisableFormFields(QWidget *window, bool enable, int slot, bool tabStopWhenDisabled);

// Switches one control by a state code: 0 enable, 4 enable highlighted,
// 3 disable, 16 disable and hide.
void rtnEnableDisableField(QWidget *window, QWidget *control, int code);

// Checks the window's required fields in order; false after the first message.
bool ValidFields(QWidget *window, int slot);

// Checks one control; true when it is in error (a message was shown).
bool ErrorField(QWidget *window, QWidget *control, bool required, const QString &description, int fieldSize);

}  // namespace kv
