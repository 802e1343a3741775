// A common-emitter amplifier stage with voltage-divider bias: bias resistors
// R1 and R2, collector resistor R3, emitter resistor R4, coupling capacitors
// C1 and C2 and emitter bypass capacitor C3, each rounded to the catalogue's
// nearest standard part as it is worked out.
#pragma once

#include "calc/Catalogue.h"
#include "calc/Outcome.h"
#include "core/Quantity.h"

#include <QString>
#include <QVector>

namespace kv {

// An entry of the transistor type list: its text, its item data and the
// base-emitter drop of that kind of transistor.
struct TransistorType
{
    QString text;
    int code = 0;
    float vbe = 0;  // volts
};

// The list in the order the window shows it: Germanium (1, 0.2 V), Silicon (2, 0.6 V).
QVector<TransistorType> TransistorTypes();
// The base-emitter drop of a type code; 0 V for no type or an unknown one.
float BaseEmitterDrop(int typeCode);

// The entries as typed; the type is the item data of the chosen list entry
// (0 when none is chosen).
inline constexpr Unit AmplifierVoltageUnit = Volts;
inline constexpr Unit AmplifierImpedanceUnit = Ohms;
inline constexpr Unit AmplifierFrequencyUnit = Hertz;
inline constexpr Unit AmplifierRatioUnit = PlainNumber;  // beta and gain

struct AmplifierInput
{
    int transistorType = 0;
    QString vcc;            // "Supply Voltage (Vcc)", volts
    QString impedanceIn;    // "Input Impedance", ohms
    QString impedanceOut;   // "Output Impedance", ohms
    QString beta;           // "Transistor Beta (Hfe)"; 0 or empty: 100
    QString hzLow;          // "Low Frequency Limit", hertz
    QString gain;           // "Minimum Desired Gain": read, not used
};

// Each entry must be a quantity of its unit (beta and gain plain numbers).
// Refused, with nothing written: an entry that is no such quantity,
// a supply, impedance or frequency that is empty or not above 0, a negative
// beta, an entry beyond single precision.
//
// Otherwise the outcome writes txtVc, txtIc, txtVe, txtVb, then txtR3, txtR4,
// txtR1, txtR2, txtC1, txtC2, txtC3, txtBeta (the beta used) and txtGainC3.
// An input impedance of 100 × R4 or more stops after the four voltage and
// current fields with "Input Impedence is too high ..." and the focus on
// txtImpedanceIn; a resistor with no standard part near it stops the same way
// with a message naming it. An R4 outside 39 to 1000 ohms is a warning after
// all results. The numbers: "beta", "Vc", "Ic", "R3", "R4", "Ve", "Vb", "R2",
// "R1", "C1", "C2", "re", "G3", "C3" (ohms, volts, amperes, microfarads), as
// far as they were worked out.
Outcome SolveAmplifier(const AmplifierInput &input, const Catalogue &catalogue);

}  // namespace kv
