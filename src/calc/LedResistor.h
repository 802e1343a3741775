// The series resistor of a light-emitting diode: its value and wattage for a
// supply voltage, exact or rounded to the catalogue's standard parts, and the
// data sheet lines of the LED.
#pragma once

#include "calc/Catalogue.h"
#include "calc/Outcome.h"
#include "core/Quantity.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace kv {

// The arithmetic: R = (Vcc - Volts) / Amps, W = Amps × (Vcc - Volts) × 1.3 and
// the current in milliamps. Stops quietly (QuietStop) when a result is not a
// finite number (an LED current of 0, an overflow).
struct LedResistance
{
    double resistance = 0;  // ohms
    double wattage = 0;     // watts, with 30 % to spare
    double milliamps = 0;
};
LedResistance LedArithmetic(double vcc, double volts, double amps);

// The resistor and wattage fields (txtLoadResistor, txtWatts) for R and W:
// the catalogue's nearest standard resistor and next standard power rating when
// showStandard, else "500 Ohms" and "0.26 Watts".
FieldValues LedResultFields(double resistance, double wattage, bool showStandard, const Catalogue &catalogue);

// "2.00 volts at 20 MA.  " (the text ends with two blanks).
QString LedPowerConsumption(double volts, double milliamps);

inline constexpr Unit LedSupplyUnit = Volts;

struct LedInput
{
    bool ledSelected = false;  // an entry of the LED list is selected
    QString supply;            // the supply voltage as typed, in volts (LedSupplyUnit)
    QVariant volts;            // the selected LED's voltage and current;
    QVariant amps;             // Null when the row has none or is gone
    bool showStandard = false;
};

// The calculation of the Calculate button. A supply at or below the LED's
// voltage is refused like a missing one, with the supply field to focus.
// A failure after the entries were accepted (missing LED values, an LED
// current of 0, a failing look-up) ends it quietly at that step: the fields
// before it stay in the outcome. Its numbers, once worked out: "resistance"
// (ohms), "wattage" (watts), "supply" and "volts" (volts) and "milliamps".
Outcome SolveLedResistor(const LedInput &input, const Catalogue &catalogue);

// The values the LED schematic writes beside its parts: VCC, VF and I from
// the numbers of the calculation, R1 and R1W as the window shows them in
// `results` (txtLoadResistor, txtWatts). None while the resistor is empty.
QMap<QString, QString> LedSchematicValues(const QMap<QString, double> &numbers, const FieldValues &results);

// The data sheet lines of an LED: colour, voltage and current, then brightness,
// manufacturer and model when the row has them. A line whose value is missing
// is left out.
QStringList LedSpecLines(const LedRecord &led);

}  // namespace kv
