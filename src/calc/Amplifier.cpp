/*
 * Works out the parts of a transistor stage in one forward pass, from typed texts to fields,
 * numbers and messages in an Outcome. Each resistor is rounded to a catalogue part before later
 * figures are derived from it, so the order of the steps is part of the result. Bad entries leave
 * by Refused before a field is written; a missing resistor or an arithmetic failure leaves by
 * NoPart or QuietStop, and what was written up to then stays.
 */
#include "calc/Amplifier.h"

#include "calc/Arithmetic.h"
#include "calc/StandardValues.h"
#include "core/NumberFormat.h"

#include <cmath>
#include <limits>
#include <optional>

namespace kv {

namespace {

// An entry that cannot be used: the message and the field to focus.
struct Refused
{
    QString text;
    QString field;
};

// How readEntry judges the number it has read; Positive is also the rule that refuses an empty
// entry, where the other two take it as 0.
enum class Entry { Positive, NotNegative, AnyNumber };

// An entry read as a quantity of its unit in single precision, checked by its
// rule. An empty entry that may be empty reads as 0.
float readEntry(const QString &text, Unit unit, const char *description, const char *field, Entry rule)
{
    const QString name = QLatin1String(description);
    const auto refuse = [&](const QString &why) { return Refused{name + why, QLatin1String(field)}; };
    if (text.trimmed().isEmpty()) {
        if (rule == Entry::Positive)
            throw refuse(QStringLiteral(" is a required field"));
        return 0;
    }
    const std::optional<double> value = ReadQuantity(text, unit);
    if (!value)
        throw refuse(QStringLiteral(" must be a number"));
    // Tested while still a double, because converting a value beyond the float range, such as
    // 1E39, has no defined result in C++.
    if (std::fabs(*value) > double(std::numeric_limits<float>::max()))
        throw refuse(QStringLiteral(" is too large"));
    const float number = float(*value);
    // Tested after the narrowing: 1E-50 is above 0 as a double but becomes 0 as a float, and would
    // be a zero divisor later.
    if (rule == Entry::Positive && !(number > 0))
        throw refuse(QStringLiteral(" must be greater than 0"));
    if (rule == Entry::NotNegative && number < 0)
        throw refuse(QStringLiteral(" cannot be negative"));
    return number;
}

}  // namespace

QVector<TransistorType> TransistorTypes()
{
    return {{QStringLiteral("Germanium"), 1, 0.2f}, {QStringLiteral("Silicon"), 2, 0.6f}};
}

float BaseEmitterDrop(int typeCode)
{
    for (const TransistorType &type : TransistorTypes()) {
        if (type.code == typeCode)
            return type.vbe;
    }
    return 0;
}

Outcome SolveAmplifier(const AmplifierInput &in, const Catalogue &catalogue)
{
    Outcome outcome;
    // The voltages stay in view behind the impedance stop, every result behind the R4 warning.
    outcome.fieldsFirst = true;
    float Vcc = 0, Zin = 0, Zout = 0, beta = 0, f = 0;
    try {
        Vcc = readEntry(in.vcc, AmplifierVoltageUnit, "Supply Voltage (Vcc)", "txtVcc", Entry::Positive);
        Zin = readEntry(in.impedanceIn, AmplifierImpedanceUnit, "Input Impedance", "txtImpedanceIn", Entry::Positive);
        Zout = readEntry(in.impedanceOut, AmplifierImpedanceUnit, "Output Impedance", "txtImpedanceOut", Entry::Positive);
        beta = readEntry(in.beta, AmplifierRatioUnit, "Transistor Beta (Hfe)", "txtBeta", Entry::NotNegative);
        f = readEntry(in.hzLow, AmplifierFrequencyUnit, "Low Frequency Limit", "txtHzLow", Entry::Positive);
        readEntry(in.gain, AmplifierRatioUnit, "Minimum Desired Gain", "txtGain", Entry::AnyNumber);  // shown on the printout only
    } catch (const Refused &refused) {
        return outcome.refuse(refused.text, refused.field);
    }

    QMap<QString, double> &numbers = outcome.numbers;
    // A resistor stops the calculation when the catalogue has no part within
    // 10 % of it: the message names it and focuses the entry it comes from.
    struct NoPart
    {
    };
    // Returns the standard part, not the ideal value. The figure is recorded before the test, so a
    // failed lookup leaves 0 under its name in the numbers.
    const auto resistor = [&](double ohms, const char *name, const char *label, const char *entry) {
        const double part = ohms > 0 && std::isfinite(ohms) ? catalogue.standardResistor(ohms, false).toDouble() : 0;
        numbers[QLatin1String(name)] = part;
        if (part > 0)
            return part;
        // The value as far as single precision holds it: 0.05, 1E-31, 3E+37.
        const QString value = std::fabs(ohms) <= double(std::numeric_limits<float>::max()) ? NumberText(float(ohms)) : NumberText(ohms);
        outcome.messages.push_back({QStringLiteral("There is no standard resistor near ") + value + QStringLiteral(" Ohms for the ")
                                        + QLatin1String(label) + QStringLiteral(".") + QLatin1Char('\n')
                                        + QStringLiteral("Please change the values of this circuit."),
                                    QLatin1String(entry)});
        throw NoPart{};
    };
    // Unlike resistor, a lookup that gives 0 neither adds a message nor stops the calculation; an
    // infinite or NaN value does stop it, through finite.
    const auto capacitor = [&](double microfarads, const char *name) {
        const double part = catalogue.standardCapacitor(finite(microfarads), 0, false).toDouble();
        numbers[QLatin1String(name)] = part;
        return part;
    };

    try {
        // Must come before the base current, which divides by beta; readEntry gives 0 for an empty
        // entry and a typed 0 alike.
        if (beta == 0)
            beta = 100;
        numbers[QStringLiteral("beta")] = beta;
        const float Vc = single(double(Vcc) / 2);
        numbers[QStringLiteral("Vc")] = Vc;
        outcome.write(QStringLiteral("txtVc"), FormatVolts(Vc));
        const double R3 = resistor(single(Zout / 10.0f), "R3", "Collector Resistor (R3)", "txtImpedanceOut");
        // Half the supply lies across R3, and the rounded R3 sets the current: 12 V and 1000 ohms
        // give 6 mA.
        const float Ic = single(divide(double(Vcc) * 0.5, R3));
        numbers[QStringLiteral("Ic")] = Ic;
        outcome.write(QStringLiteral("txtIc"), FormatAmps(Ic));
        const double R4 = resistor(single(R3 / 6), "R4", "Emitter Resistor (R4)", "txtImpedanceOut");
        // Noted here but reported after the results; 39 and 1000 themselves are in range.
        const bool emitterOutOfRange = R4 < 39 || R4 > 1000;
        const float Vbe = BaseEmitterDrop(in.transistorType);
        // The emitter current is taken as equal to Ic: 6 mA through an R4 of 180 ohms gives 1.08
        // V, and the silicon drop makes Vb 1.68 V.
        const float Ve = single(double(Ic) * R4);
        numbers[QStringLiteral("Ve")] = Ve;
        outcome.write(QStringLiteral("txtVe"), FormatVolts(Ve));
        const float Vb = single(double(Ve) + double(Vbe));
        numbers[QStringLiteral("Vb")] = Vb;
        outcome.write(QStringLiteral("txtVb"), FormatVolts(Vb));

        // The divider R2 in parallel with the base (about 100 × R4) must
        // still give the input impedance asked for.
        if (!(R4 * 100 - double(Zin) > 0)) {
            outcome.messages.push_back({QStringLiteral("Input Impedence is too high for the other values specified in this circuit."),
                                        QStringLiteral("txtImpedanceIn")});
            return outcome;
        }
        // The parallel formula solved for R2. With R4 at 180 the base counts as 18000 ohms, so an
        // input impedance of 2000 needs 2000 × 18000 / 16000 = 2250 ohms. The test above keeps the
        // divisor positive.
        const double R2 = resistor(double(Zin) * R4 * 100 / (R4 * 100 - double(Zin)), "R2", "Bias Resistor (R2)", "txtImpedanceIn");
        // Without a positive voltage across R1 its value would be zero or negative, and resistor
        // would report a missing part instead of the cause.
        if (!(Vcc > Vb)) {
            outcome.messages.push_back({QStringLiteral("Supply Voltage (Vcc) must be above the Minimum Base Voltage (Vb) of ") + FormatVolts(Vb),
                                        QStringLiteral("txtVcc")});
            return outcome;
        }
        const float IR2 = single(divide(double(Vb), R2));
        const float Ib = single(divide(double(Ic), double(beta)));
        const double R1 = resistor(divide(double(Vcc) - double(Vb), double(Ib) + double(IR2)), "R1", "Bias Resistor (R1)", "txtVcc");

        const double C1 = capacitor(1 / (double(f) * 3.2 * double(Zin)) * 1e6, "C1");
        // The output coupling is worked out for 20 Hz whatever the lowest frequency.
        const double C2 = capacitor(1 / (3.2 * 20 * double(Zout)) * 1e6, "C2");
        // Ve over R4 brings back Ic apart from rounding. At 6 mA re is 0.03 / 0.006 = 5 ohms, and
        // an R3 of 1000 ohms gives a G3 of 200.
        const float Ie = single(divide(double(Ve), R4));
        const double re = divide(0.03, double(Ie));
        const float G3 = single(divide(R3, re));
        numbers[QStringLiteral("re")] = re;
        numbers[QStringLiteral("G3")] = G3;
        const double C3 = capacitor(1 / (double(f) * 6.2 * re) * 1e6, "C3");

        // Parts are written only once all are known, so a stop on the way shows voltages and
        // currents at most. The values are already looked up; this second lookup, with true,
        // fetches the text to display.
        for (const auto &[field, ohms] : {std::pair{"txtR3", R3}, {"txtR4", R4}, {"txtR1", R1}, {"txtR2", R2}})
            outcome.write(QLatin1String(field), catalogue.standardResistor(ohms, true).toString());
        for (const auto &[field, microfarads] : {std::pair{"txtC1", C1}, {"txtC2", C2}, {"txtC3", C3}})
            outcome.write(QLatin1String(field), catalogue.standardCapacitor(microfarads, 0, true).toString());
        outcome.write(QStringLiteral("txtBeta"), NumberText(beta));
        outcome.write(QStringLiteral("txtGainC3"), NumberText(G3));
        if (emitterOutOfRange)
            outcome.messages.push_back({QStringLiteral("Emitter resistor (R4) is outside of normal range (39-1000 ohms)"), QString()});
    } catch (const NoPart &) {
    } catch (const QuietStop &) {
        outcome.stopped = true;
    }
    return outcome;
}

}  // namespace kv
