// What the form framework switches on a control: locked, enabled, tab stop,
// field colour and help topic, whatever kind of control it is.
#pragma once

class QColor;
class QWidget;

namespace kv {

// The control classes of the field rules.
bool rtnIsFieldControl(const QWidget *control);   // text, list, drop-down, button, check, option, frame
bool rtnUsesEnabled(const QWidget *control);      // check, option, button, frame
bool rtnTakesBackColor(const QWidget *control);   // text, list, drop-down

// A locked control shows its value but takes no input.
void SetLocked(QWidget *control, bool locked);
bool IsLocked(const QWidget *control);
// Whether Tab stops at the control (it can still be clicked).
void SetTabStop(QWidget *control, bool tabStop);
bool TabStop(const QWidget *control);
// The field colour: the background of the control's text.
void SetBackColor(QWidget *control, const QColor &color);
QColor BackColor(const QWidget *control);
// The background of result fields in every calculator window.
QColor ResultBackColor();
// A result field: locked, the result colour, reached by clicking only, and
// its number right-aligned like the entries.
void SetResultField(QWidget *control);
// An entry for a number: right-aligned, so figures line up with the results.
void SetNumberEntry(QWidget *control);

// Help topics of controls and windows (0: none).
void SetHelpTopic(QWidget *control, int topic);
int HelpTopic(const QWidget *control);

}  // namespace kv
