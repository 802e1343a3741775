// Opening the standard resistor and capacitor windows.
#pragma once

#include <QString>

class QWidget;

namespace kv {

// The standard resistor window for a value, modal over the calling window.
void ShowStandardResistors(QWidget *caller, const QString &valueText);
// The standard resistor window for free entry (Tools menu), not modal.
void OpenStandardResistorsForEntry();
// The standard capacitor window for a value, modal over the calling window.
void ShowStandardCapacitors(QWidget *caller, const QString &valueText);

}  // namespace kv
