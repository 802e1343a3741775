// Reading a quantity as an engineer writes it, in the unit of the field it is
// typed into.
//
// A plain number is in the field's unit ("10" in a milliampere field is 10 mA).
// An SI prefix (p, n, u, µ, m, k, K, M, G, and MEG as circuit simulators write
// it) multiplies the base unit, and a unit symbol of the field's quantity may
// follow, with or without a space, or its name ("volts"): "10 mA" is 10 in a milliampere field and
// 0.01 in an ampere field, "100n" in a microfarad field is 0.1. Resistors and
// capacitors may be written as they are marked, the prefix standing for the
// point: "4k7", "2R2", "R47", "1M5", "4n7", "2u2". "m" is milli and "M" mega;
// "MFD" (in any case) is a microfarad. The number itself is read by
// ReadLeadingNumber's rule, so the locale's decimal separator and grouping work
// as in every other field. Anything else (a unit of another quantity, text that
// is not a unit) cannot be read.
#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace kv {

enum class Quantity { Number, Voltage, Current, Resistance, Capacitance, Frequency, Power, Percent, Angle };

// The unit of a field: the quantity's base unit times 10^scale.
struct Unit
{
    Quantity quantity = Quantity::Number;
    int scale = 0;
};

inline constexpr Unit PlainNumber{Quantity::Number, 0};
inline constexpr Unit Volts{Quantity::Voltage, 0};
inline constexpr Unit Amperes{Quantity::Current, 0};
inline constexpr Unit Milliamperes{Quantity::Current, -3};
inline constexpr Unit Ohms{Quantity::Resistance, 0};
inline constexpr Unit Farads{Quantity::Capacitance, 0};
inline constexpr Unit Microfarads{Quantity::Capacitance, -6};
inline constexpr Unit Picofarads{Quantity::Capacitance, -12};
inline constexpr Unit Hertz{Quantity::Frequency, 0};
inline constexpr Unit Watts{Quantity::Power, 0};
inline constexpr Unit Milliwatts{Quantity::Power, -3};
inline constexpr Unit Percent{Quantity::Percent, 0};
inline constexpr Unit Degrees{Quantity::Angle, 0};

// The value of `text` in `unit`; empty when the text is empty, cannot be read
// as a quantity of the unit, or is beyond the range of a double.
std::optional<double> ReadQuantity(const QString &text, Unit unit, const QLocale &locale = QLocale());

// A value as an engineer writes it: four significant figures before the SI
// prefix that keeps them between 1 and 1000, then the unit's symbol:
// 0.0123456 and "A" give "12.35 mA", 972.00001 and "Ω" give "972 Ω". The
// text reads back with ReadQuantity. Empty for a value that is not finite.
QString QuantityText(double value, const QString &symbol, const QLocale &locale = QLocale());

// The unit's name in a sentence: "volts", "milliamperes", "ohms".
QString UnitName(Unit unit);

// How a value of the unit may be written, for messages: "12 or 4.5 V".
QString UnitExample(Unit unit);

// The message refusing an entry that cannot be read: "Please enter the Current
// as a number of amperes, such as 1.5 or 10 mA".
QString QuantityRefusal(const QString &name, Unit unit);

}  // namespace kv
