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
    if (!ok || !std::isfinite(volts))
        return QString();
    const double shown = negative ? 0 - std::fabs(volts) : std::fabs(volts);
    return FormatNumber(shown, OneDecimal);
}

QString ohmsText(double ohms)
{
    return FormatNumber(ohms, QStringLiteral("#,##0;-#,##0")) + QStringLiteral(" Ohms");
}

QString microfaradText(double microfarads)
{
    return FormatNumber(microfarads, OneDecimal) + QStringLiteral(" MFD");
}

}  // namespace

RegulatorResult SolveRegulator(const RegulatorInput &in)
{
    using Stop = RegulatorResult::Stop;
    RegulatorResult result;
    const auto stop = [&result](Stop why, const char *message, const char *field) {
        result.stop = why;
        result.message = QLatin1String(message);
        result.focusField = QLatin1String(field);
        return result;
    };
    if (!in.modelSelected)
        return stop(Stop::NoModel, "Please select a Regulator type", "cboRegulator");
    if (!in.row) {
        result.stop = Stop::Quiet;
        return result;
    }
    try {
        const RegulatorRow &row = *in.row;
        RegulatorValues &v = result.values;
        const bool adjustable = row.adjustable();
        v.VinMax = std::fabs(single(number(row.MaxVin)));
        const double output = ReadNumber(in.outputText);
        float low = 0, high = 0;
        if (adjustable) {
            v.Vout = std::fabs(single(output));
            low = std::fabs(single(number(row.MinVout)));
            high = std::fabs(single(number(row.MaxVout)));
        } else {
            v.Vout = std::fabs(single(number(row.Volts)));
        }
        const bool hasDropout = !row.Dropout.isNull() && row.Dropout.isValid();
        const double dropout = hasDropout ? std::fabs(number(row.Dropout)) : 2.5;
        v.VinMin = std::fabs(single(double(v.Vout) + dropout));

        const double supply = ReadNumber(in.supplyText);
        if (supply == 0)
            return stop(Stop::NoSupply, "Invalid or Missing Supply voltage specified", "txtSupplyVoltage");
        if (adjustable && output == 0)
            return stop(Stop::NoOutput, "Invalid or Missing Maximum Voltage Out specified", "txtMaxVOut");

        // No supply at all can give this output: say so instead of offering
        // an empty range.
        if (v.VinMin > v.VinMax) {
            result.stop = Stop::Unreachable;
            result.message = QStringLiteral("An output of ") + FormatNumber(v.Vout, OneDecimal)
                             + QStringLiteral(" VDC cannot be reached with this model:") + QLatin1Char('\n')
                             + QStringLiteral("it needs at least ") + FormatNumber(v.VinMin, OneDecimal)
                             + QStringLiteral(" VDC in and takes at most ") + FormatNumber(v.VinMax, OneDecimal) + QStringLiteral(" VDC")
                             + QLatin1Char('\n')
                             + (adjustable ? QStringLiteral("Please specify a valid Maximum Output Voltage")
                                           : QStringLiteral("Please select another Regulator type"));
            result.focusField = adjustable ? QStringLiteral("txtMaxVOut") : QStringLiteral("cboRegulator");
            return result;
        }

        if (adjustable && !(low <= v.Vout && v.Vout <= high))
            result.outputWarning = QStringLiteral("This Adjustable Regulator can regulate voltage in the ") + QStringLiteral("range of ")
                                   + FormatNumber(low, OneDecimal) + QStringLiteral(" to ") + FormatNumber(high, OneDecimal)
                                   + QStringLiteral(" VDC") + QLatin1Char('\n') + QStringLiteral("Please specify a valid Maximum Output Voltage");

        const float s = std::fabs(single(supply));
        if (!(v.VinMin <= s && s <= v.VinMax))
            result.supplyWarning = QStringLiteral("The Power Supply Input Voltage must be in the range of ") + FormatNumber(v.VinMin, OneDecimal)
                                   + QStringLiteral(" to ") + FormatNumber(v.VinMax, OneDecimal) + QStringLiteral(" VDC") + QLatin1Char('\n')
                                   + QStringLiteral("Please specify a valid Power Supply Voltage");

        if (adjustable) {
            // Vout = 1.25 (1 + R2/R1) + a, the adjust-pin term taken as the
            // fixed offset a, solved for R2.
            const double r1 = number(row.R1Value);
            const double a = number(row.IadjR2) / 1000;
            v.R1 = r1;
            v.R2 = finite(std::fabs(-r1 - 0.8 * a * r1 + 0.8 * double(v.Vout) * r1));
        } else {
            v.R1 = 0;
            v.R2 = 0;
        }
        v.C1 = 0.1;
        const bool hasC2 = !row.C2Value.isNull() && row.C2Value.isValid();
        v.C2 = hasC2 ? std::fabs(number(row.C2Value)) : 1.0;
        result.written.push_back({QStringLiteral("txtVinRange"), FormatNumber(v.VinMin, OneDecimal) + QStringLiteral(" to ")
                                                                     + FormatNumber(v.VinMax, OneDecimal) + QStringLiteral(" Volts DC")});
    } catch (const QuietStop &) {
        result = RegulatorResult{};
        result.stop = Stop::Quiet;
    }
    return result;
}

FieldValues RegulatorValueFields(const RegulatorValues &v, bool standard, const Catalogue &catalogue)
{
    FieldValues fields;
    const auto write = [&fields](const char *field, const QString &text) { fields.push_back({QLatin1String(field), text}); };
    const auto resistor = [&](double ohms) { return standard ? catalogue.standardResistor(ohms, true).toString() : ohmsText(ohms); };
    if (v.R1 > 0) {
        write("txtR1", resistor(v.R1));
        write("txtR2", resistor(v.R2));
    } else {
        write("txtR1", QStringLiteral("Not Used"));
        write("txtR2", QStringLiteral("Not Used"));
    }
    // No catalogue capacitor lies at or below zero (before the first
    // calculation): such a value is written as itself, without a look-up.
    const auto capacitor = [&](double microfarads) {
        if (!standard)
            return microfaradText(microfarads);
        return microfarads > 0 ? catalogue.standardCapacitor(microfarads, 0, true).toString() : CapacitorText(microfarads);
    };
    write("txtC1", capacitor(v.C1));
    write("txtC2", capacitor(v.C2));
    return fields;
}

QStringList BuildRegulatorSpecs(const RegulatorRow &row)
{
    QStringList lines;
    const bool negative = row.negative();
    if (!row.Model.isNull() && row.Model.isValid())
        lines << QStringLiteral("Model/Part # = ") + row.Model.toString();
    lines << QStringLiteral("Type =") + (negative ? QStringLiteral(" Negative, ") : QStringLiteral(" Positive, "))
                 + (row.adjustable() ? QStringLiteral("Adjustable Voltage") : QStringLiteral("Fixed Voltage"));
    if (row.adjustable())
        lines << QStringLiteral("Voltage Range = ") + listedVolts(row.MinVout, negative) + QStringLiteral(" to ") + listedVolts(row.MaxVout, negative)
                     + QStringLiteral(" VDC");
    else
        lines << QStringLiteral("Voltage = ") + listedVolts(row.Volts, negative) + QStringLiteral(" VDC");
    if (!row.Case.isNull() && row.Case.isValid())
        lines << QStringLiteral("Case Style = ") + row.Case.toString();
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
    return NumberText(std::fabs(ReadNumber(text)));
}

}  // namespace kv
