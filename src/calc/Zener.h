// The zener shunt regulator: a series resistor R1 feeding a zener diode that
// holds the load voltage, with a filter capacitor C1 across the diode. From the
// supply, the zener's voltage and wattage, its tolerance and the load current
// range come the zener's highest current, R1 with its wattage and C1 with its
// working voltage; a zener rated too low for the load is refused.
#pragma once

#include "calc/Catalogue.h"
#include "calc/Outcome.h"
#include "core/Quantity.h"

#include <QString>
#include <QVector>

namespace kv {

// An entry of the tolerance list: its text and its item data (per cent).
struct ZenerTolerance
{
    QString text;
    int percent;
};

// The tolerance list in its order: 0 %, 5 %, 10 %, 20 %.
const QVector<ZenerTolerance> &ZenerTolerances();

// The entries as typed (txtVcc, txtVz, txtWz in mW, txtImin and txtImax in
// mA) and the item data of the chosen tolerance.
inline constexpr Unit ZenerVoltageUnit = Volts;
inline constexpr Unit ZenerWattageUnit = Milliwatts;
inline constexpr Unit ZenerCurrentUnit = Milliamperes;

struct ZenerInput
{
    QString vccText;
    QString vzText;
    QString wzText;
    QString iminText;
    QString imaxText;
    int tolerance = 0;
};

// Each entry is read as a quantity of its unit (volts, milliwatts,
// milliamperes) in single precision, and every step is worked in single
// precision, the test of the rating included: Izm = Wz / Vz / 1000 (t = 0) or
// (Wz - t) / ((1 + t) Vz) / 1000, with t the tolerance / 100.
//
// Refused, with nothing written: an entry that is no number or beyond single
// precision, Vz, Wz or Imax not above 0, Imin below 0, a supply not above the
// zener voltage. A zener whose Izm is below Imax is refused after txtIzm is
// written, naming the wattage needed, with the focus on txtWz. Results beyond
// the range of numbers are refused where they arise (txtIzm stays written
// when it was worked out). Otherwise the outcome writes txtIzm, txtR1,
// txtR1Watts, txtC1WVDC and txtC1, and holds the numbers "Izm" (amps), "R1"
// (ohms), "P1" (watts), "V1" (volts) and "C1" (microfarads), with the
// entries "Vcc" and "Vz" (volts) as read.
Outcome SolveZener(const ZenerInput &input, const Catalogue &catalogue);

// The values written on the schematic beside its parts (R1, R1W, C1, C1V, VZ,
// VCC) for a worked-out outcome; empty (the bare drawing) for any other.
QMap<QString, QString> ZenerSchematicValues(const Outcome &outcome);

}  // namespace kv
