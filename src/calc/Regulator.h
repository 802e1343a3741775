// Three-terminal voltage regulators: the permitted supply range, the two
// programming resistors of an adjustable model, the two optional capacitors,
// and the lines that describe a model.
#pragma once

#include "calc/Catalogue.h"
#include "calc/Outcome.h"
#include "core/Quantity.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace kv {

// What the calculation works on: whether a model is chosen in the list, the
// current row (none when it cannot be read), and the two entries as typed.
inline constexpr Unit RegulatorVoltageUnit = Volts;

struct RegulatorInput
{
    bool modelSelected = false;
    std::optional<RegulatorRow> row;
    QString supplyText;  // "Enter the supply voltage"
    QString outputText;  // "Maximum desired output" (adjustable models)
};

// Entries are quantities in volts (text that is none counts as missing); every comparison of voltages is made in
// single precision and every voltage is taken as its absolute value.
//
// Refused: no model chosen, no supply, no output for an adjustable model, an
// output the model cannot reach. Without a usable row (none, a Null or
// out-of-range figure) the calculation stops quietly. Otherwise the outcome
// writes txtVinRange and holds the numbers of the calculation: "Vout",
// "VinMin" (|Vout + Dropout|, 2.5 V without one) and "VinMax" (|MaxVin|) in
// volts, single precision as the model data is; "supply" in volts as entered; "R1" and "R2" in ohms (0 for
// a fixed regulator); "C1" and "C2" in microfarads. An output outside the
// adjustable range or a supply outside VinMin to VinMax is a warning that
// empties its entry and focuses it; the results are still given.
Outcome SolveRegulator(const RegulatorInput &input, const Catalogue &catalogue);

// The four result boxes (txtR1, txtR2, txtC1, txtC2) for the numbers of the
// last calculation: exact values, or with `standard` the catalogue's nearest
// parts. A regulator without R1 shows "Not Used".
FieldValues RegulatorValueFields(const QMap<QString, double> &numbers, bool standard, const Catalogue &catalogue);

// The values the regulator's schematic writes beside its parts: VIN and VOUT
// from the numbers of the calculation, R1, R2, C1 and C2 as the window shows
// them in `values` (RegulatorValueFields). None before a calculation.
QMap<QString, QString> RegulatorSchematicValues(const QMap<QString, double> &numbers, const FieldValues &values);

// The lines of the specifications list of a model.
QStringList BuildRegulatorSpecs(const RegulatorRow &row);

// What LostFocus leaves in a voltage entry: the magnitude of the voltage read,
// in volts, written so that it reads back the same. An empty entry becomes 0;
// text that is no voltage stays as it is, for the calculation to refuse.
QString NormalizedVoltageEntry(const QString &text);

}  // namespace kv
