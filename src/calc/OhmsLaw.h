// Ohm's law for a resistor: any two of current, power, resistance and voltage
// give the other two, and a filter capacitor for that voltage and current.
#pragma once

#include "calc/Catalogue.h"
#include "calc/Outcome.h"

#include "core/Quantity.h"

#include <QString>

namespace kv {

inline constexpr Unit OhmsCurrentUnit = Amperes;
inline constexpr Unit OhmsPowerUnit = Watts;
inline constexpr Unit OhmsResistanceUnit = Ohms;
inline constexpr Unit OhmsVoltageUnit = Volts;

// The entries as typed; a value is given when its text is not empty.
struct OhmsLawInput
{
    QString current;     // in amperes
    QString power;       // in watts
    QString resistance;  // in ohms
    QString voltage;     // in volts
};

// Values are written as NumberText writes them. Too few or too many values
// given is refused under the program's title, with the focus on the
// resistance; a given value that is no quantity of its field is refused
// naming it. An arithmetic failure (division by zero, square root of a
// negative, overflow) ends the calculation quietly at that step: the fields
// before it stay in the outcome. No catalogue figure is needed.
Outcome SolveOhmsLaw(const OhmsLawInput &input, const Catalogue &catalogue);

// The values the Ohm's law schematic writes beside its parts (E, I, R, P):
// the two given by the entries and the two the calculation worked out. None
// unless the calculation worked out all four.
QMap<QString, QString> OhmsSchematicValues(const OhmsLawInput &input, const Outcome &outcome);

}  // namespace kv
