// Three-terminal voltage regulators: the permitted supply range, the two
// programming resistors of an adjustable model, the two optional capacitors,
// and the lines that describe a model.
#pragma once

#include "calc/Catalogue.h"
#include "calc/FieldValue.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace kv {

// What the calculation works on: whether a model is chosen in the list, the
// current row (none when it cannot be read), and the two entries as typed.
struct RegulatorInput
{
    bool modelSelected = false;
    std::optional<RegulatorRow> row;
    QString supplyText;  // "Enter the supply voltage"
    QString outputText;  // "Maximum desired output" (adjustable models)
};

// The calculation record; voltages are single precision as the model data is.
struct RegulatorValues
{
    float Vout = 0;    // output voltage used, volts
    float VinMin = 0;  // lowest permitted supply: |Vout + Dropout| (2.5 V without one)
    float VinMax = 0;  // |MaxVin|
    double R1 = 0;     // ohms; 0 for a fixed regulator
    double R2 = 0;
    double C1 = 0;     // microfarads
    double C2 = 0;
};

struct RegulatorResult
{
    enum class Stop {
        None,      // solved: values, warnings and fields are set
        NoModel,   // "Please select a Regulator type"
        NoSupply,  // "Invalid or Missing Supply voltage specified"
        NoOutput,  // "Invalid or Missing Maximum Voltage Out specified"
        Unreachable,  // the output needs more input than the model takes
        Quiet      // the row cannot be used (no row, a Null or out-of-range figure): nothing to show
    };
    Stop stop = Stop::None;
    QString message;     // the stop's message
    QString focusField;  // the field that gets the focus after the stop's message

    RegulatorValues values;
    // Advisory warnings: the calculation still gives its results, the window
    // shows the text, empties the entry and focuses it.
    QString outputWarning;  // the output lies outside the adjustable range
    QString supplyWarning;  // the supply lies outside VinMin to VinMax
    FieldValues written;    // txtVinRange, as the window writes it
};

// Entries are read with ReadNumber; every comparison of voltages is made in
// single precision and every voltage is taken as its absolute value.
RegulatorResult SolveRegulator(const RegulatorInput &input);

// The four result boxes (txtR1, txtR2, txtC1, txtC2) for the last calculated
// values: exact values, or with `standard` the catalogue's nearest parts. A
// regulator without R1 shows "Not Used".
FieldValues RegulatorValueFields(const RegulatorValues &values, bool standard, const Catalogue &catalogue);

// The lines of the specifications list of a model.
QStringList BuildRegulatorSpecs(const RegulatorRow &row);

// What LostFocus leaves in a voltage entry: the magnitude of the number read,
// written so that it reads back the same (an empty entry becomes 0).
QString NormalizedVoltageEntry(const QString &text);

}  // namespace kv
