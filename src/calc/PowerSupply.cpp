/*
 * Works out a transformer supply in single precision and turns the results into window texts,
 * schematic texts and part labels. ReadPowerSupplyFactors first fills the four factors from the
 * chosen row, while the caller sets the two typed entries and the selection flag. SolvePowerSupply
 * then either refuses with a message, stops quietly through QuietStop, or returns numbers and
 * formatted fields. PowerSupplySchematicValues reads those formatted fields, so the schematic
 * repeats the window's rounding. The labels and the milliamp text need no calculation first.
 */
#include "calc/PowerSupply.h"

#include "calc/Arithmetic.h"

#include "core/NumberFormat.h"

#include <cmath>
#include <limits>

namespace kv {

namespace {

// A default-constructed variant and one holding a database Null are both treated as no value.
bool isNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

// Int: down to the next whole number (-16.2 gives -17).
float wholePart(float value)
{
    return std::floor(value);
}

// Goes through number() first, so a Null factor ends the calculation instead of counting as 0.
float singleFactor(const QVariant &value)
{
    return single(number(value));
}

// A 16-bit integer factor: rounded half to even, as a stored integer column is read.
float integerFactor(const QVariant &value)
{
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(number(value));
    // The range is tested on the rounded value and before the cast, because converting a double
    // that does not fit into qint16 is undefined. 32767.4 still passes, 32767.5 rounds to 32768
    // and stops.
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        throw QuietStop{};
    return float(qint16(rounded));
}

// The part after the semicolon formats negative values.
const QString ResultPattern = QStringLiteral("#0.0;-#0.0");

}  // namespace

Outcome SolvePowerSupply(const PowerSupplyInput &in, const Catalogue &)
{
    Outcome outcome;
    if (!in.arrangementSelected)
        return outcome.refuse(QStringLiteral("Please select a Power Supply type"), QStringLiteral("cboPowerSupply"));
    // Text that is no quantity of its field counts as missing.
    const double vacEntry = ReadQuantity(in.vac, PowerVoltageUnit).value_or(0);
    const double iloadEntry = ReadQuantity(in.iload, PowerCurrentUnit).value_or(0);
    // A typed 0 ends here as well, since unreadable text has already become 0.
    if (vacEntry == 0)
        return outcome.refuse(QStringLiteral("Invalid or Missing Transformer voltage specified"), QStringLiteral("txtSupplyVoltage"));
    if (iloadEntry == 0)
        return outcome.refuse(QStringLiteral("Invalid or Missing Supply Current specified"), QStringLiteral("txtSupplyCurrent_0"));
    // Declared outside the try block because the numbers and the writing below still need them.
    float acVin = 0, vdcOut = 0, diodePIV = 0, capWVDC = 0, diodeCurrent = 0, capMFD = 0;
    try {
        // Everything in single precision, step by step.
        const float vac = single(vacEntry);
        const float iload = single(iloadEntry);
        const float rmsMultiplier = singleFactor(in.rmsMultiplier);
        const float voltageDivisor = integerFactor(in.voltageDivisor);
        const float diodeMultiplier = integerFactor(in.diodeMultiplier);
        const float currentDivisor = singleFactor(in.currentDivisor);

        acVin = vac;
        // The rectified peak, less the diode drops, cut to whole volts before the division.
        const float rectified = finite(finite(finite(vac * 0.95f) * rmsMultiplier) + 0.04f);
        // Cutting before dividing matters: 12.6 V with an RMS factor of 1.414 gives about 16.97,
        // cut to 16, and a divisor of 2 makes 8. Dividing first would give 8.48. The quotient
        // itself is not cut, so 17 over 2 stays 8.5.
        vdcOut = divide(wholePart(rectified), voltageDivisor);
        // Both voltage ratings build on vdcOut, so it must be computed first.
        diodePIV = wholePart(finite(diodeMultiplier * vdcOut));
        // For 16 V out this is 20.8, cut to 20.
        capWVDC = wholePart(finite(vdcOut * 1.3f));
        diodeCurrent = divide(iload, currentDivisor);
        // A 1 A load with a current divisor of 2 gives 0.5 A per diode, then 3000 / 4 = 750
        // microfarads.
        capMFD = finite(finite(diodeCurrent * 6000.0f) / 4.0f);
    } catch (const QuietStop &) {
        // Nothing has been stored in the outcome yet, so it goes back without numbers or texts.
        outcome.stopped = true;
        return outcome;
    }
    // These are the unformatted results. The milliamps are scaled in double here but in single for
    // the text below, so the last digits may differ.
    outcome.numbers = {{QStringLiteral("acVin"), acVin},       {QStringLiteral("vdcOut"), vdcOut},
                       {QStringLiteral("diodePIV"), diodePIV}, {QStringLiteral("diodeMA"), double(diodeCurrent) * 1000},
                       {QStringLiteral("capMFD"), capMFD},     {QStringLiteral("capWVDC"), capWVDC}};

    // The fields in the order the window writes them; a value that cannot be
    // written ends the writing there.
    const auto write = [&](const char *field, float value) {
        // finite() runs before the field is added, so a value that fails leaves no entry for its
        // own field.
        outcome.write(QLatin1String(field), FormatNumber(double(finite(value)), ResultPattern));
    };
    try {
        write("txtACVin", acVin);
        write("txtVDCout", vdcOut);
        write("txtDiodePIV", diodePIV);
        write("txtDiodeMA", diodeCurrent * 1000.0f);
        write("txtCapMFD", capMFD);
        write("txtCapWVDC", capWVDC);
    } catch (const QuietStop &) {
        // Fields written before the stop stay in the outcome, and so do the numbers.
        outcome.stopped = true;
    }
    return outcome;
}

QMap<QString, QString> PowerSupplySchematicValues(const Outcome &outcome)
{
    const QMap<QString, QString> shown = FieldTexts(outcome.written);
    QMap<QString, QString> values;
    const auto put = [&](const char *name, const char *field, const QString &before, const QString &after) {
        const QString text = shown.value(QLatin1String(field));
        // A field that was not written reads as empty text and gets no entry, so no bare unit
        // appears on the schematic.
        if (!text.isEmpty())
            values[QLatin1String(name)] = before + text + after;
    };
    put("VAC", "txtACVin", {}, QStringLiteral(" V AC"));
    put("VDC", "txtVDCout", {}, QStringLiteral(" V DC"));
    put("CV", "txtCapWVDC", {}, QStringLiteral(" WVDC"));
    // The diode text joins two fields and needs both, as in "PIV 16.0 V, 500.0 mA".
    if (shown.contains(QStringLiteral("txtDiodePIV")) && shown.contains(QStringLiteral("txtDiodeMA")))
        values[QStringLiteral("DIODE")] = QStringLiteral("PIV ") + shown.value(QStringLiteral("txtDiodePIV")) + QStringLiteral(" V, ")
                                          + shown.value(QStringLiteral("txtDiodeMA")) + QStringLiteral(" mA");
    return values;
}

FieldValues PowerSupplyLabels(const QVariant &diodeCount, const QVariant &capacitorCount)
{
    QString diodeVolts = QStringLiteral("<Diodes>: Diode Peak Inverse Voltage:");
    QString diodeAmps = QStringLiteral("<Diodes>: DC Current:");
    QString diodes;
    bool ok = false;
    const double diodeNumber = isNull(diodeCount) ? 0 : diodeCount.toDouble(&ok);
    if (ok && diodeNumber == 1)
        diodes = QStringLiteral("D1");
    else if (ok && diodeNumber == 2)
        diodes = QStringLiteral("D1-D2");
    else if (ok && diodeNumber == 4)
        diodes = QStringLiteral("D1-D4");
    // With any other count, such as 3, the placeholder stays visible in both labels.
    if (!diodes.isEmpty()) {
        diodeVolts.replace(QStringLiteral("<Diodes>"), diodes, Qt::CaseInsensitive);
        diodeAmps.replace(QStringLiteral("<Diodes>"), diodes, Qt::CaseInsensitive);
    }

    QString capacitors;
    // Must be reset: a true left over from the diode count would make a Null capacitor count pass
    // as the number 0 and give "C1-C0" instead of "C1-C".
    ok = false;
    const double capacitorNumber = isNull(capacitorCount) ? 0 : capacitorCount.toDouble(&ok);
    if (ok && capacitorNumber == 1)
        capacitors = QStringLiteral("C1");
    else if (ok && std::isfinite(capacitorNumber))
        capacitors = QStringLiteral("C1-C") + FormatNumber(capacitorNumber, QStringLiteral("#0"));
    else
        capacitors = QStringLiteral("C1-C") + (isNull(capacitorCount) ? QString() : capacitorCount.toString());
    QString capMFD = QStringLiteral("<Capacitors>: Capacitance:");
    QString capWVDC = QStringLiteral("<Capacitors>: Capacitor Voltage:");
    capMFD.replace(QStringLiteral("<Capacitors>"), capacitors, Qt::CaseInsensitive);
    capWVDC.replace(QStringLiteral("<Capacitors>"), capacitors, Qt::CaseInsensitive);

    return {{QStringLiteral("lblDiodeVolts"), diodeVolts},
            {QStringLiteral("lblDiodeAmps"), diodeAmps},
            {QStringLiteral("lblCapMFD"), capMFD},
            {QStringLiteral("lblCapWVDC"), capWVDC}};
}

QString LoadMilliampsText(const QString &ampsText)
{
    const std::optional<double> amps = ReadQuantity(ampsText, PowerCurrentUnit);
    if (!amps)
        return {};
    // 0.25 A gives 250. The product can overflow for a huge entry, hence the finite test before it
    // is written.
    const double milliamps = *amps * 1000;
    return std::isfinite(milliamps) ? NumberText(milliamps) : QString();
}

void ReadPowerSupplyFactors(const ArrangementRow &row, PowerSupplyInput &input)
{
    // The variants are copied unconverted, so a Null reaches SolvePowerSupply and is handled
    // there.
    input.rmsMultiplier = row.rmsMultiplier;
    input.voltageDivisor = row.voltageDivisor;
    input.diodeMultiplier = row.diodeMultiplier;
    input.currentDivisor = row.currentDivisor;
}

}  // namespace kv
