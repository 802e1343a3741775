/*
 * Calculates the supply range and surrounding parts of a voltage regulator and prepares the texts
 * that show them. SolveRegulator checks the entries against the model's row and returns named
 * numbers plus the range text. RegulatorValueFields turns those numbers into the four part boxes,
 * exact or standard, and can be called again on the same numbers when that choice changes.
 * RegulatorSchematicValues needs both the numbers and those boxes, so it comes last. An R1 of 0 in
 * the numbers is the shared sign for a fixed regulator. The specification lines and the entry
 * clean-up work independently of a calculation.
 */
#include "calc/Regulator.h"

#include "calc/Arithmetic.h"
#include "calc/StandardValues.h"
#include "core/NumberFormat.h"

#include <cfloat>
#include <cmath>

namespace kv {

namespace {

// The one-decimal pattern of every voltage, current and range text here.
const QString OneDecimal = QStringLiteral("#0.0;-#0.0");

// A voltage of the specifications list: Null writes nothing, a negative
// regulator shows its voltages below zero.
QString listedVolts(const QVariant &value, bool negative)
{
    if (value.isNull() || !value.isValid())
        return QString();
    bool ok = false;
    const double volts = value.toDouble(&ok);
    // Text that is no number, or an infinite value, is left blank just as Null is.
    if (!ok || !std::isfinite(volts))
        return QString();
    // The stored sign is ignored: 12 and -12 both show as -12.0 for a negative model. Subtracting
    // from 0 rather than negating keeps a zero voltage from becoming negative zero.
    const double shown = negative ? 0 - std::fabs(volts) : std::fabs(volts);
    return FormatNumber(shown, OneDecimal);
}

// Whole ohms with grouped thousands, so 2350.4 shows as "2,350 Ohms".
QString ohmsText(double ohms)
{
    return FormatNumber(ohms, QStringLiteral("#,##0;-#,##0")) + QStringLiteral(" Ohms");
}

QString microfaradText(double microfarads)
{
    return FormatNumber(microfarads, OneDecimal) + QStringLiteral(" MFD");
}

}  // namespace

// The model's figures are read before the entries are checked, so an unusable row stops quietly
// even when an entry is missing as well. Refusals return at once, while warnings are collected and
// the calculation goes on.
Outcome SolveRegulator(const RegulatorInput &in, const Catalogue &)
{
    Outcome outcome;
    if (!in.modelSelected)
        return outcome.refuse(QStringLiteral("Please select a Regulator type"), QStringLiteral("cboRegulator"));
    // Builds a fresh outcome instead of marking the current one, so warnings already collected are
    // dropped when a later figure turns out unusable.
    const auto quietStop = [] {
        Outcome stopped;
        stopped.stopped = true;
        return stopped;
    };
    if (!in.row)
        return quietStop();
    try {
        const RegulatorRow &row = *in.row;
        const bool adjustable = row.adjustable();
        // Magnitudes are used throughout, so a negative regulator stored with -35 V is compared as
        // 35 V.
        const float VinMax = std::fabs(single(number(row.MaxVin)));
        // Text that is no voltage counts as missing.
        const double output = ReadQuantity(in.outputText, RegulatorVoltageUnit).value_or(0);
        float Vout = 0, low = 0, high = 0;
        // An adjustable model takes its output from the entry and its limits from the row, while a
        // fixed one takes the output from the row and ignores the entry.
        if (adjustable) {
            Vout = std::fabs(single(output));
            low = std::fabs(single(number(row.MinVout)));
            high = std::fabs(single(number(row.MaxVout)));
        } else {
            Vout = std::fabs(single(number(row.Volts)));
        }
        const bool hasDropout = !row.Dropout.isNull() && row.Dropout.isValid();
        // A Null dropout is replaced by 2.5 V, unlike a Null in the voltage columns, which ends
        // the calculation. A 5 V output then needs at least 7.5 V in.
        const double dropout = hasDropout ? std::fabs(number(row.Dropout)) : 2.5;
        const float VinMin = std::fabs(single(double(Vout) + dropout));
        const double supply = ReadQuantity(in.supplyText, RegulatorVoltageUnit).value_or(0);
        // The supply is checked before the output, so with both missing the message is about the
        // supply.
        if (supply == 0)
            return outcome.refuse(QStringLiteral("Invalid or Missing Supply voltage specified"), QStringLiteral("txtSupplyVoltage"));
        // A fixed model has no use for the output entry, so an empty one is accepted there.
        if (adjustable && output == 0)
            return outcome.refuse(QStringLiteral("Invalid or Missing Maximum Voltage Out specified"), QStringLiteral("txtMaxVOut"));
        // No supply at all can give this output: say so instead of offering
        // an empty range.
        if (VinMin > VinMax)
            return outcome.refuse(QStringLiteral("An output of ") + FormatNumber(Vout, OneDecimal)
                                      + QStringLiteral(" VDC cannot be reached with this model:") + QLatin1Char('\n')
                                      + QStringLiteral("it needs at least ") + FormatNumber(VinMin, OneDecimal)
                                      + QStringLiteral(" VDC in and takes at most ") + FormatNumber(VinMax, OneDecimal)
                                      + QStringLiteral(" VDC") + QLatin1Char('\n')
                                      + (adjustable ? QStringLiteral("Please specify a valid Maximum Output Voltage")
                                                    : QStringLiteral("Please select another Regulator type")),
                                  adjustable ? QStringLiteral("txtMaxVOut") : QStringLiteral("cboRegulator"));
        const auto warn = [&outcome](const QString &text, const char *entry) {
            // Adds a message without leaving the function, so one calculation can warn about both
            // the output and the supply.
            outcome.messages.push_back({text, QLatin1String(entry), true});
        };
        if (adjustable && !(low <= Vout && Vout <= high))
            warn(QStringLiteral("This Adjustable Regulator can regulate voltage in the ") + QStringLiteral("range of ")
                     + FormatNumber(low, OneDecimal) + QStringLiteral(" to ") + FormatNumber(high, OneDecimal) + QStringLiteral(" VDC")
                     + QLatin1Char('\n') + QStringLiteral("Please specify a valid Maximum Output Voltage"),
                 "txtMaxVOut");
        // Narrowed to single like the limits it is compared with. In single precision 7.7 lies
        // slightly below the double 7.7, so a supply typed exactly at an upper limit of 7.7 would
        // otherwise count as too high.
        const float s = std::fabs(single(supply));
        if (!(VinMin <= s && s <= VinMax))
            warn(QStringLiteral("The Power Supply Input Voltage must be in the range of ") + FormatNumber(VinMin, OneDecimal)
                     + QStringLiteral(" to ") + FormatNumber(VinMax, OneDecimal) + QStringLiteral(" VDC") + QLatin1Char('\n')
                     + QStringLiteral("Please specify a valid Power Supply Voltage"),
                 "txtSupplyVoltage");
        // Both stay 0 for a fixed model, which RegulatorValueFields and RegulatorSchematicValues
        // recognise by testing R1.
        double R1 = 0, R2 = 0;
        if (adjustable) {
            // Vout = 1.25 (1 + R2/R1) + a, the adjust-pin term taken as the
            // fixed offset a, solved for R2.
            const double r1 = number(row.R1Value);
            // Dividing by 1000 brings the column to volts, the unit of Vout in the equation.
            const double a = number(row.IadjR2) / 1000;
            R1 = r1;
            // The factor 0.8 is 1 / 1.25. With R1 = 240, a = 0.05 and Vout = 5 this is -240 - 9.6
            // + 960 = 710.4 ohms.
            R2 = finite(std::fabs(-r1 - 0.8 * a * r1 + 0.8 * double(Vout) * r1));
        }
        const bool hasC2 = !row.C2Value.isNull() && row.C2Value.isValid();
        // A model without a C2 figure gets 1 microfarad; C1 below is 0.1 for every model.
        const double C2 = hasC2 ? std::fabs(number(row.C2Value)) : 1.0;
        outcome.numbers = {{QStringLiteral("Vout"), Vout}, {QStringLiteral("VinMin"), VinMin}, {QStringLiteral("VinMax"), VinMax},
                           {QStringLiteral("R1"), R1},     {QStringLiteral("R2"), R2},         {QStringLiteral("C1"), 0.1},
                           {QStringLiteral("C2"), C2},     {QStringLiteral("supply"), supply}};
        // Written even when a warning was given, for example "7.5 to 35.0 Volts DC".
        outcome.write(QStringLiteral("txtVinRange"), FormatNumber(VinMin, OneDecimal) + QStringLiteral(" to ")
                                                         + FormatNumber(VinMax, OneDecimal) + QStringLiteral(" Volts DC"));
    } catch (const QuietStop &) {
        return quietStop();
    }
    return outcome;
}

FieldValues RegulatorValueFields(const QMap<QString, double> &numbers, bool standard, const Catalogue &catalogue)
{
    // A missing name reads as 0, so an empty map is accepted and gives "Not Used" for both
    // resistors.
    const double R1 = numbers.value(QStringLiteral("R1")), R2 = numbers.value(QStringLiteral("R2"));
    FieldValues fields;
    const auto write = [&fields](const char *field, const QString &text) { fields.push_back({QLatin1String(field), text}); };
    const auto resistor = [&](double ohms) { return standard ? catalogue.standardResistor(ohms, true).toString() : ohmsText(ohms); };
    // R1 alone decides for both boxes, so they show values together or "Not Used" together.
    if (R1 > 0) {
        write("txtR1", resistor(R1));
        write("txtR2", resistor(R2));
    } else {
        write("txtR1", QStringLiteral("Not Used"));
        write("txtR2", QStringLiteral("Not Used"));
    }
    // No catalogue capacitor lies at or below zero (before the first
    // calculation): such a value is written as itself, without a look-up.
    const auto capacitor = [&](double microfarads) {
        // The exact text needs no look-up and takes any value, so the test for zero matters only
        // for standard parts.
        if (!standard)
            return microfaradText(microfarads);
        return microfarads > 0 ? catalogue.standardCapacitor(microfarads, 0, true).toString() : CapacitorText(microfarads);
    };
    write("txtC1", capacitor(numbers.value(QStringLiteral("C1"))));
    write("txtC2", capacitor(numbers.value(QStringLiteral("C2"))));
    return fields;
}

QMap<QString, QString> RegulatorSchematicValues(const QMap<QString, double> &numbers, const FieldValues &values)
{
    // Without this test the look-ups below would yield zeros and label the schematic with a 0 V
    // supply and output.
    if (numbers.isEmpty())
        return {};
    const QMap<QString, QString> shown = FieldTexts(values);
    // The voltages come from the numbers, the supply unrounded and the output to one decimal. The
    // capacitors come from the window's texts, so they follow its choice of exact or standard
    // values.
    QMap<QString, QString> texts = {
        {QStringLiteral("VIN"), NumberText(numbers.value(QStringLiteral("supply"))) + QStringLiteral(" V")},
        {QStringLiteral("VOUT"), FormatNumber(numbers.value(QStringLiteral("Vout")), OneDecimal) + QStringLiteral(" V")},
        {QStringLiteral("C1"), SchematicText(shown.value(QStringLiteral("txtC1")))},
        {QStringLiteral("C2"), SchematicText(shown.value(QStringLiteral("txtC2")))}};
    // A fixed regulator has no resistors to name.
    if (numbers.value(QStringLiteral("R1")) > 0) {
        // Added only in this case, as the boxes of a fixed model hold "Not Used", which is no part
        // value.
        texts[QStringLiteral("R1")] = SchematicText(shown.value(QStringLiteral("txtR1")));
        texts[QStringLiteral("R2")] = SchematicText(shown.value(QStringLiteral("txtR2")));
    }
    return texts;
}

// The lines keep a fixed order. Model and case are left out when Null, while type, voltage and
// current always have a line.
QStringList BuildRegulatorSpecs(const RegulatorRow &row)
{
    QStringList lines;
    const bool negative = row.negative();
    if (!row.Model.isNull() && row.Model.isValid())
        lines << QStringLiteral("Model/Part # = ") + row.Model.toString();
    lines << QStringLiteral("Type =") + (negative ? QStringLiteral(" Negative, ") : QStringLiteral(" Positive, "))
                 + (row.adjustable() ? QStringLiteral("Adjustable Voltage") : QStringLiteral("Fixed Voltage"));
    // A limit that is Null or not a number leaves a gap in the line, but the line itself remains.
    if (row.adjustable())
        lines << QStringLiteral("Voltage Range = ") + listedVolts(row.MinVout, negative) + QStringLiteral(" to ") + listedVolts(row.MaxVout, negative)
                     + QStringLiteral(" VDC");
    else
        lines << QStringLiteral("Voltage = ") + listedVolts(row.Volts, negative) + QStringLiteral(" VDC");
    if (!row.Case.isNull() && row.Case.isValid())
        lines << QStringLiteral("Case Style = ") + row.Case.toString();
    // Stays false for a Null current, which therefore ends as "unknown", as do text, zero and
    // negative figures.
    bool known = false;
    const double ma = row.MA.isNull() ? 0 : row.MA.toDouble(&known);
    if (known && std::isfinite(ma) && ma > 0)
        lines << QStringLiteral("Current = ") + FormatNumber(ma, OneDecimal) + QStringLiteral(" ma");
    else
        lines << QStringLiteral("Current = unknown");
    return lines;
}

QString NormalizedVoltageEntry(const QString &text)
{
    // The 0 written here is what SolveRegulator later refuses as a missing voltage.
    if (text.trimmed().isEmpty())
        return NumberText(0.0);
    const std::optional<double> volts = ReadQuantity(text, RegulatorVoltageUnit);
    // An entry of -12 becomes 12, matching the magnitudes SolveRegulator works with, so dropping
    // the sign does not change its result.
    return volts ? NumberText(std::fabs(*volts)) : text;
}

}  // namespace kv
