// Ohm's law for a resistor: any two of current, power, resistance and voltage
// give the other two, and a filter capacitor for that voltage and current.
#pragma once

#include "calc/FieldValue.h"

#include <QString>
#include <QVector>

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

struct OhmsLawResult
{
    QString message;              // not empty: too few or too many values given
    QVector<FieldValue> written;  // the fields to write, in order
    bool stopped = false;         // the arithmetic ended the calculation before its last field
};

// Values are written as NumberText writes them. An arithmetic failure (division
// by zero, square root of a negative, overflow) ends the calculation quietly at
// that step: the fields before it stay in the result.
OhmsLawResult SolveOhmsLaw(const OhmsLawInput &input);

}  // namespace kv
