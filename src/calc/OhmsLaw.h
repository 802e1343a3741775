// Ohm's law for a resistor: any two of current, power, resistance and voltage
// give the other two, and a filter capacitor for that voltage and current.
#pragma once

#include "calc/Catalogue.h"
#include "calc/Outcome.h"

#include <QString>

namespace kv {

struct OhmsLawInput
{
    // A value is given when its field is not empty; the number is what the field reads as.
    bool currentGiven = false, powerGiven = false, resistanceGiven = false, voltageGiven = false;
    double current = 0;     // amps
    double power = 0;       // watts
    double resistance = 0;  // ohms
    double voltage = 0;     // volts
};

// Values are written as NumberText writes them. Too few or too many values
// given is refused under the program's title, with the focus on the
// resistance. An arithmetic failure (division by zero, square root of a
// negative, overflow) ends the calculation quietly at that step: the fields
// before it stay in the outcome. No catalogue figure is needed.
Outcome SolveOhmsLaw(const OhmsLawInput &input, const Catalogue &catalogue);

}  // namespace kv
