// The small behaviours every window gives its fields: status messages, select
// on focus, Enter to the next field, type-ahead in lists, list values by their
// stored number, lists filled from a query, clearing fields.
#pragma once

#include <QString>
#include <QVariant>

class QComboBox;
class QWidget;

namespace kv {

// Shows the text in panel 1 of the window's status bar (DefaultStatusText when
// empty; a Null text changes nothing), logs it and lets the window paint.
void rtnStatusMessage(QWidget *window, const QVariant &text);
// The status text as shown: line ends and double blanks made single blanks.
QString CleanStatusText(const QString &text);

// Selects the whole text of the focused control.
void rtnSelectText();

// Enter moves to the next field; Backspace away from the start deletes the
// character before the caret. keyAscii becomes 0 when the key was handled.
void rtnKeyPress(int &keyAscii, QWidget *control);

// Type-ahead search of a drop-down list.
void rtnComboKeyPress(QComboBox *combo, int &keyAscii);

// The type-ahead delay in whole seconds ("Key Press Time"); a NewValue other
// than 0 is stored first.
int GetKeyPressTime(int newValue);

// "This menu selection is not currently available".
void rtnMenuUnavailable();

// Selects the entry whose item data is Value: 0 when selected or Value is Null,
// -1 when Value is not a number or no entry carries it.
int SetComboElement(QComboBox *combo, const QVariant &value, int slot);

// The item data of the selected entry, or an empty value when none is selected.
QVariant GetComboValue(QComboBox *combo);

// Fills a list from a query on a connection of its own: 0 when filled, -1 on failure.
int rtnLoadCombo(QComboBox *combo, const QString &sql, const QVariant &idColumn, const QString &textColumn,
                 const QVariant &firstEntry);

// Clears the window's fields that the field list puts on page Slot.
void ClearFormFields(QWidget *window, int slot);

// Places a window over the main menu (the screen's middle when there is none),
// wholly on the screen's free area; one larger than the screen at its top
// left corner, so that its caption shows.
void rtnCenterForm(QWidget *window);

}  // namespace kv
