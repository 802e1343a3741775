/*
 * Works out the series resistor of an LED and writes the results as named field texts.
 * SolveLedResistor checks the entries, has LedArithmetic compute the numbers, and lets
 * appendResultFields format them or ask the catalogue for standard parts. Refused entries carry a
 * message; later failures arrive as exceptions and leave a stopped outcome with what was written
 * so far. LedSchematicValues then works from such numbers and fields, while LedSpecLines needs
 * only the LED's row.
 */
#include "calc/LedResistor.h"

#include "core/NumberFormat.h"
#include "calc/Arithmetic.h"
#include "calc/StandardValues.h"
#include "platform/AppError.h"

#include <cmath>

namespace kv {

namespace {

// A value of the row as a number, for the lines that show it; empty when it
// is Null or not a number.
std::optional<double> known(const QVariant &value)
{
    // Turns the quiet stop into an empty result, so a missing value costs one line and not the
    // whole list.
    try {
        return number(value);
    } catch (const QuietStop &) {
        return std::nullopt;
    }
}

bool isEmpty(const QVariant &value)
{
    return value.isNull() || value.toString().isEmpty();
}

// Appends txtLoadResistor, then txtWatts; a failing look-up leaves the fields
// appended before it.
void appendResultFields(FieldValues &fields, double resistance, double wattage, bool showStandard, const Catalogue &catalogue)
{
    // The resistor is appended before the wattage is looked up, so an error in the second look-up
    // leaves the first field in the caller's list. A wattage above the highest rating gives an
    // empty text.
    if (showStandard) {
        fields.push_back({QStringLiteral("txtLoadResistor"), catalogue.standardResistor(resistance, true).toString()});
        fields.push_back({QStringLiteral("txtWatts"), catalogue.standardWattage(wattage, true).toString()});
    } else {
        fields.push_back({QStringLiteral("txtLoadResistor"), FormatNumber(resistance, QStringLiteral("#,##0")) + QStringLiteral(" Ohms")});
        fields.push_back({QStringLiteral("txtWatts"), FormatNumber(wattage, QStringLiteral("#0.00")) + QStringLiteral(" Watts")});
    }
}

}  // namespace

LedResistance LedArithmetic(double vcc, double volts, double amps)
{
    // For 12 V, an LED of 2 V and 0.02 A the drop is 10 V: 10 / 0.02 = 500 ohms, 0.02 * 10 * 1.3 =
    // 0.26 watts and 20 mA. A supply below the LED's voltage is not refused here; SolveLedResistor
    // does that beforehand.
    const double drop = finite(vcc - volts);
    // "+ 0.0" keeps a zero result from showing as -0.
    return {divide(drop, amps) + 0.0, finite(amps * drop * 1.3) + 0.0, finite(1000 * amps) + 0.0};
}

// Does not catch a failing look-up, so the exception reaches the caller and no partial list is
// returned.
FieldValues LedResultFields(double resistance, double wattage, bool showStandard, const Catalogue &catalogue)
{
    FieldValues fields;
    appendResultFields(fields, resistance, wattage, showStandard, catalogue);
    return fields;
}

QString LedPowerConsumption(double volts, double milliamps)
{
    return FormatNumber(volts, QStringLiteral("#0.00")) + QStringLiteral(" volts at ") + FormatNumber(milliamps, QStringLiteral("#"))
           + QStringLiteral(" MA.  ");
}

Outcome SolveLedResistor(const LedInput &in, const Catalogue &catalogue)
{
    Outcome outcome;
    if (!in.ledSelected)
        return outcome.refuse(QStringLiteral("Please select a LED type"), QStringLiteral("cboLED"));
    // Text that is no voltage counts as missing.
    const double supply = ReadQuantity(in.supply, LedSupplyUnit).value_or(0);
    // Missing, unreadable and typed 0 all end here. A negative supply passes and is refused by the
    // comparison with the LED's voltage, if that is known and not negative.
    if (supply == 0)
        return outcome.refuse(QStringLiteral("Invalid or Missing Supply voltage specified"), QStringLiteral("txtSupplyVoltage"));
    // A missing LED voltage only skips the comparison; number(in.volts) further down then ends the
    // calculation quietly.
    const std::optional<double> volts = known(in.volts);
    // At or below the LED's own voltage no resistor can set its current.
    if (volts && supply <= *volts)
        return outcome.refuse(QStringLiteral("Invalid Supply voltage specified") + QLatin1Char('\n')
                                  + QStringLiteral("It must be above the LED voltage of ")
                                  + FormatNumber(*volts, QStringLiteral("#,##0.00")) + QStringLiteral(" volts"),
                              QStringLiteral("txtSupplyVoltage"));
    // From here on a failure ends the calculation without a message.
    outcome.stopped = true;  // until the last field is written
    try {
        // number throws for a missing voltage or current, so after this line volts is known to
        // hold a value.
        const LedResistance r = LedArithmetic(supply, number(in.volts), number(in.amps));
        outcome.write(QStringLiteral("txtPowerConsumption"), LedPowerConsumption(*volts, r.milliamps));
        // Stored before the catalogue is asked, so the numbers survive a failing look-up. They are
        // the exact results even when standard parts are shown.
        outcome.numbers[QStringLiteral("resistance")] = r.resistance;
        outcome.numbers[QStringLiteral("wattage")] = r.wattage;
        outcome.numbers[QStringLiteral("supply")] = supply;
        outcome.numbers[QStringLiteral("volts")] = *volts;
        outcome.numbers[QStringLiteral("milliamps")] = r.milliamps;
        appendResultFields(outcome.written, r.resistance, r.wattage, in.showStandard, catalogue);
        outcome.stopped = false;
    } catch (const QuietStop &) {
    } catch (const AppError &) {
        // A failing look-up ends the calculation here.
    }
    return outcome;
}

QMap<QString, QString> LedSchematicValues(const QMap<QString, double> &numbers, const FieldValues &results)
{
    const QMap<QString, QString> shown = FieldTexts(results);
    const QString resistor = shown.value(QStringLiteral("txtLoadResistor"));
    // Without numbers, value() would give 0 for each key and the schematic would show 0 V.
    if (resistor.isEmpty() || numbers.isEmpty())
        return {};
    // R1 and R1W take the shown text, so a standard part appears as such beside the exact voltages
    // and current.
    return {{QStringLiteral("VCC"), NumberText(numbers.value(QStringLiteral("supply"))) + QStringLiteral(" V")},
            {QStringLiteral("VF"), NumberText(numbers.value(QStringLiteral("volts"))) + QStringLiteral(" V")},
            {QStringLiteral("I"), NumberText(numbers.value(QStringLiteral("milliamps"))) + QStringLiteral(" mA")},
            {QStringLiteral("R1"), SchematicText(resistor)},
            {QStringLiteral("R1W"), SchematicText(shown.value(QStringLiteral("txtWatts")))}};
}

QStringList LedSpecLines(const LedRecord &led)
{
    QStringList lines;
    if (!led.color.isNull())
        lines << QStringLiteral("Color = ") + led.color.toString();
    if (const auto volts = known(led.volts))
        lines << QStringLiteral("Voltage = ") + FormatNumber(*volts, QStringLiteral("#,##0.00"));
    if (const auto amps = known(led.amps))
        lines << QStringLiteral("Current = ") + FormatNumber(1000 * *amps, QStringLiteral("#,##0")) + QStringLiteral(" ma");
    // Brightness that is not a number is shown as stored, whereas such a voltage or current loses
    // its line.
    if (!isEmpty(led.mcd)) {
        const auto mcd = known(led.mcd);
        lines << QStringLiteral("Brightness = ") + (mcd ? FormatNumber(*mcd, QStringLiteral("#,##0")) : led.mcd.toString())
                     + QStringLiteral(" MCD");
    }
    if (!isEmpty(led.mfg))
        lines << QStringLiteral("Manufacturer = ") + led.mfg.toString();
    if (!isEmpty(led.modelNo))
        lines << QStringLiteral("Model/Part # = ") + led.modelNo.toString();
    return lines;
}

}  // namespace kv
