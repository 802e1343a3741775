// Rounding computed values to the standard parts of the catalogue, and the
// unit texts a technician reads.
#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

namespace kv {

// The nearest of the ascending catalogue values of a search window to Value,
// compared in single precision: an exact match ends the search; on a tie the
// first (lowest) wins. None when the window is empty.
std::optional<float> NearestStandardValue(const QVector<double> &ascending, double value);

// The bounds of the look-ups below as their SQL text writes them (and so as
// the database compares them): a resistor within 10 % written to four places,
// a capacitor within 20 % to ten places, a wattage at or above the value to
// four places.
struct SearchWindow
{
    QString low, high;
};
SearchWindow ResistorWindow(double value);
SearchWindow CapacitorWindow(double value);
QString WattageFloor(double value);

// The nearest standard resistor within 10 % of Value (0 when there is none):
// a number, or its text ("5.1 K Ohms") with asText.
QVariant GetStandardResistor(double value, bool asText);
QString ResistorText(double ohms);

// The nearest standard capacitor within 20 % of Value (Value itself when there
// is none). Kind: 1 electrolytic, 2 ceramic, 3 polypropylene, else any.
QVariant GetStandardCapacitor(double value, int kind, bool asText);
QString CapacitorText(double microfarads);

// The smallest standard resistor rating at or above Value: its number, or its
// name with asText; empty when there is none.
QVariant GetStandardWattage(double value, bool asText);

// "Pin 1 - Input" lines of a case style.
QString GetPinouts(const QString &caseName, int style);

// A value as a window shows it ("4.7 K Ohms", "0.1 MFD", "1/2 Watt") as a
// schematic writes it beside its part: "4.7 kΩ", "0.1 µF", "1/2 W".
QString SchematicText(const QString &shown);

QString FormatAmps(float current);
QString FormatVolts(float voltage);

}  // namespace kv
