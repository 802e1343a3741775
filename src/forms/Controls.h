// Controls of a window by name, control arrays ("txtCurrent_1" is element 1 of
// txtCurrent) and keystrokes sent to the focused control.
#pragma once

#include <QList>
#include <QString>
#include <Qt>

class QObject;
class QWidget;

namespace kv {

// The array name and element of a control: "txtCurrent_1" -> ("txtCurrent", 1);
// a control outside an array -> (its name, -1).
QString ControlBaseName(const QObject *control);
int ControlIndex(const QObject *control);

// Whether a field rule (or any other entry) naming `fieldName` governs the
// control: the control's own name, or the array the control is an element of
// (a rule for "txtCurrent" governs txtCurrent_0, txtCurrent_1, ...). Names
// compare without regard to case.
bool FieldNameGoverns(const QString &fieldName, const QObject *control);

// Every control of the window named `name` (an array's elements by its base
// name), in the window's control order.
QList<QWidget *> ControlsNamed(QWidget *window, const QString &name);

// One control: `name`, or element `index` of the array `name`.
QWidget *Control(QWidget *window, const QString &name, int index = -1);

// The window's field controls in the window's control order.
QList<QWidget *> WindowControls(QWidget *window);

// Sends a keystroke to a control as if it was typed ({tab}, {LEFT}, {DEL}).
void SendKey(QWidget *control, Qt::Key key);

}  // namespace kv
