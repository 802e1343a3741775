// An unregulated transformer power supply: from the transformer's RMS output
// and the load current, the DC output voltage, the diodes' peak inverse voltage
// and current, and the filter capacitors' working voltage and capacitance, for
// one rectifier arrangement of the PowerSupplies catalogue.
#pragma once

#include "calc/Catalogue.h"
#include "calc/Outcome.h"
#include "core/Quantity.h"

#include <QString>
#include <QVariant>

namespace kv {

inline constexpr Unit PowerVoltageUnit = Volts;
inline constexpr Unit PowerCurrentUnit = Amperes;

struct PowerSupplyInput
{
    bool arrangementSelected = false;  // an entry of the arrangement list is selected
    QString vac;    // transformer RMS voltage as typed, in volts (PowerVoltageUnit)
    QString iload;  // load current as typed, in amperes (PowerCurrentUnit)
    // The factors of the arrangement as its row holds them; Null is allowed here
    // and ends the calculation quietly.
    QVariant rmsMultiplier;    // single: RMS to peak voltage
    QVariant voltageDivisor;   // 16-bit integer: divides the rectified voltage
    QVariant diodeMultiplier;  // 16-bit integer: output voltage to diode PIV
    QVariant currentDivisor;   // single: load current to the current of one diode
};

// Checks the entries, calculates in single precision and gives the six result
// texts as the window writes them ("#0.0;-#0.0"): txtACVin, txtVDCout,
// txtDiodePIV, txtDiodeMA, txtCapMFD, txtCapWVDC in that order. A refusal is
// shown with the exclamation icon and writes nothing. The rectified voltage is
// cut to whole volts before the division. A zero divisor, a Null or
// non-numeric factor, or a value beyond single precision ends the calculation
// quietly: nothing is written and no message is given. The factors come with
// the input, so the catalogue is not consulted.
Outcome SolvePowerSupply(const PowerSupplyInput &input, const Catalogue &catalogue);

// The values the arrangement's schematic writes beside its parts, from the
// texts the calculation wrote: VAC at the transformer, VDC at the output,
// DIODE (peak inverse voltage and current) at the diodes, CV (working voltage)
// at the capacitors. Only what was written.
QMap<QString, QString> PowerSupplySchematicValues(const Outcome &outcome);

// The result labels that name the parts of an arrangement: lblDiodeVolts and
// lblDiodeAmps from the diode count (1, 2 or 4: D1, D1-D2, D1-D4; any other
// count keeps "<Diodes>"), lblCapMFD and lblCapWVDC from the capacitor count
// (1: C1, n: C1-Cn).
FieldValues PowerSupplyLabels(const QVariant &diodeCount, const QVariant &capacitorCount);

// The milliamp text beside the load current (typed in amperes). A text that
// is no current, empty text included, gives empty text.
QString LoadMilliampsText(const QString &ampsText);

// Copies the factors of an arrangement's row into the input.
void ReadPowerSupplyFactors(const ArrangementRow &row, PowerSupplyInput &input);

}  // namespace kv
