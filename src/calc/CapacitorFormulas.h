// The a.c. quantities of a capacitor with a series loss resistance: frequency,
// capacitance, phase angle, capacitive reactance, impedance, resistance,
// dissipation factor, power factor and factor of merit. Whatever is known
// gives whatever it determines.
#pragma once

#include "calc/Catalogue.h"
#include "calc/Outcome.h"
#include "core/Quantity.h"

#include <QLocale>
#include <QString>

#include <QMap>

#include <optional>

namespace kv {

// The entries of the capacitance unit list; the code is each entry's item data.
namespace CapacitorUnit {
inline constexpr int Farads = 0;
inline constexpr int Microfarads = 1;
inline constexpr int Picofarads = 2;
}

// One quantity of the solver: its value and whether it is known.
struct CapacitorQuantity
{
    double value = 0;
    bool known = false;
};

// The quantities in the solver's units: f in hertz, C in farads, theta in
// radians, Xc, Z and R in ohms, D and PF as plain ratios.
struct CapacitorValues
{
    CapacitorQuantity f, C, theta, Xc, Z, R, D, PF;
};

struct CapacitorSolution
{
    CapacitorValues values;       // as they stand after the rules (0: no value)
    std::optional<double> Q;      // the factor of merit of the last rule that gave one
    bool impedanceWarning = false;  // Xc above Z: R could not be worked out
    bool stopped = false;         // an arithmetic failure ended the rules early
};

// Applies the twelve rules once each, in order; a rule fires when all the
// quantities it names are known, and what it computes becomes known for the
// rules after it:
//    1  f, C        Xc = 1 / (2 pi f C)
//    2  R, f, C     D = 2 pi f C R; Q = 1 / (2 pi f C R)
//    3  f, Xc       C = 1 / (2 pi f Xc)
//    4  C, Xc       f = 1 / (2 pi C Xc)
//    5  R, theta    Z = R / cos theta
//    6  Z, theta    R = Z cos theta
//    7  theta       PF = cos theta; D = 1 / tan theta
//    8  D           PF = D / sqrt(D^2 + 1); Q = 1 / D
//    9  D, Xc       R = D Xc; Z = Xc sqrt(D^2 + 1)
//   10  R, Xc       D = R / Xc; Z = sqrt(R^2 + Xc^2); Q = Xc / R
//   11  Xc, Z       Xc > Z: the warning, R = 0; else R = sqrt(Z^2 - Xc^2)
//   12  R, Z        PF = R / Z; Xc = sqrt(Z^2 - R^2)
// A division by zero, the square root of a negative or an overflow stops the
// rules there (`stopped`); Q and the warning keep what came before the stop.
// The range checks of theta and f are the caller's.
CapacitorSolution SolveCapacitor(const CapacitorValues &known);

// The entries of one calculation as the window holds them: the text of each
// field (a quantity is known when its text is not empty) and the unit code of
// the entry selected in the unit list (an unknown code counts as farads).
struct CapacitorFormulasInput
{
    QString frequency;          // txtFrequency, hertz
    QString capacitance;        // txtC, in the selected unit
    QString phaseAngle;         // txtPhaseAngle, degrees
    QString reactance;          // txtReactance, ohms
    QString impedance;          // txtImpedance, ohms
    QString resistance;         // txtResistance, ohms
    QString dissipationFactor;  // txtDissipationFactor, per cent
    QString powerFactor;        // txtPowerFactor, per cent
    int units = CapacitorUnit::Microfarads;
};

// One calculation run. The outcome first empties txtMerit. A field that
// cannot be read stops the run quietly. A phase angle outside 3 to 89.5
// degrees or a frequency outside 10 Hz to 500 MHz is refused (the field
// emptied and focused). Otherwise the rules run (SolveCapacitor); txtMerit
// gets the Q of each rule that gives one as it fires, Xc above Z is a warning
// that focuses txtImpedance, and the values are written back, each that is
// not exactly 0: PF, D, Xc, R, Z, f, C in the selected unit, theta in
// degrees. An arithmetic failure stops the run before the values are written.
// The numbers of a finished run: "f", "C" (farads), "theta" (degrees), "Xc",
// "Z", "R", "D", "PF", "Q" (0 where there is no value) and "units" (the unit
// txtC is written in). No catalogue figure is needed.
Outcome SolveCapacitorFormulas(const CapacitorFormulasInput &input, const Catalogue &catalogue);

// The units of the fields; the capacitance is in the unit of the list.
inline constexpr Unit CapacitorFrequencyUnit = Hertz;
inline constexpr Unit CapacitorAngleUnit = Degrees;
inline constexpr Unit CapacitorOhmsUnit = Ohms;      // reactance, impedance, resistance
inline constexpr Unit CapacitorFactorUnit = Percent;  // dissipation and power factor
Unit CapacitanceUnit(int unitCode);

// Reads a field of the window as a quantity of its unit: an empty text is 0;
// nothing when the text is no such quantity (only blanks, 4.7E, 1-6, 5 V in
// an impedance, beyond the range of a double).
std::optional<double> ReadCapacitorField(const QString &text, Unit unit, const QLocale &locale = QLocale());

// The factor from a unit to farads (1, 10^-6, 10^-12).
double CapacitanceFactor(int unit);
// Re-expresses a capacitance given in one unit in another.
double ConvertCapacitance(double value, int fromUnit, int toUnit);
// The values the schematic writes beside its parts ("F", "C", "PHASE", "XC",
// "Z", "R"), from the texts of the window's fields by name (an empty field
// shows nothing) and the unit code txtC is written in.
QMap<QString, QString> CapacitorSchematicValues(const QMap<QString, QString> &fieldTexts, int unitCode);

// A capacitance in the display pattern of its unit: "scientific" for farads,
// "#,##0.000#" for microfarads, "#,##0.#" for picofarads.
QString CapacitanceText(double value, int unit);

}  // namespace kv
