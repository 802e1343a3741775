/*
 * Works out a zener shunt regulator from typed entries and prepares the values shown on its
 * schematic. SolveZener reads the five entries in order, checks the voltages and currents, derives
 * the zener's highest current and then compares it with the maximum load current. Only a zener
 * that passes goes on to the resistor and capacitor figures. ZenerSchematicValues runs on the
 * resulting Outcome and depends on two things left there: the written field texts and the numbers,
 * which are filled in as the last step of a successful calculation.
 */
#include "calc/Zener.h"

#include "calc/Arithmetic.h"
#include "core/NumberFormat.h"

#include <cmath>
#include <limits>
#include <optional>

namespace kv {

namespace {

// An entry and how the messages name it.
struct Entry
{
    // Refers to the caller's string without copying it, so an Entry must not outlive the
    // ZenerInput it was built from.
    const QString &text;
    Unit unit;
    const char *field;
    const char *name;
};

// The text as a quantity of its unit in single precision; none when the text
// is empty, no such quantity, or beyond single precision.
std::optional<float> plainSingle(const QString &text, Unit unit, bool *tooLarge)
{
    *tooLarge = false;
    const std::optional<double> value = ReadQuantity(text, unit);
    // Leaves tooLarge false, which is how the caller tells a missing or unreadable entry from one
    // that is too big.
    if (!value)
        return std::nullopt;
    // Tested while still a double, because converting a value outside the range of float is
    // undefined behaviour in C++.
    if (std::fabs(*value) > double(std::numeric_limits<float>::max())) {
        *tooLarge = true;
        return std::nullopt;
    }
    return float(*value);
}

}  // namespace

const QVector<ZenerTolerance> &ZenerTolerances()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QVector<ZenerTolerance> list = {
        {QStringLiteral("0%"), 0}, {QStringLiteral("5%"), 5}, {QStringLiteral("10%"), 10}, {QStringLiteral("20%"), 20}};
    return list;
}

Outcome SolveZener(const ZenerInput &in, const Catalogue &)
{
    Outcome outcome;
    outcome.fieldsFirst = true;  // the zener current stays in view behind the "too low" message
    const Entry entries[] = {{in.vccText, ZenerVoltageUnit, "txtVcc", "Supply Voltage (Vcc)"},
                             {in.vzText, ZenerVoltageUnit, "txtVz", "Zener Voltage (Vz)"},
                             {in.wzText, ZenerWattageUnit, "txtWz", "Zener Wattage (Wz)"},
                             {in.iminText, ZenerCurrentUnit, "txtImin", "Load Current, Minimum (Imin)"},
                             {in.imaxText, ZenerCurrentUnit, "txtImax", "Load Current, Maximum (Imax)"}};
    float values[5] = {};
    // The first entry that fails ends the calculation, so the table's order decides which message
    // appears. The same order fixes the meaning of each index in values.
    for (int i = 0; i < 5; ++i) {
        bool tooLarge = false;
        const std::optional<float> value = plainSingle(entries[i].text, entries[i].unit, &tooLarge);
        const QString name = QLatin1String(entries[i].name);
        if (tooLarge)
            return outcome.refuse(QStringLiteral("The ") + name + QStringLiteral(" is too large"), QLatin1String(entries[i].field));
        if (!value)
            return outcome.refuse(QStringLiteral("Please enter the ") + name + QStringLiteral(" as a number"),
                                  QLatin1String(entries[i].field));
        values[i] = *value;
    }
    const float Vcc = values[0], Vz = values[1], Wz = values[2];
    // Milliamperes become amperes here, so 100 mA is carried on as 0.1.
    const float Imin = values[3] / 1000.0f, Imax = values[4] / 1000.0f;
    // Must precede the current formula, which divides by Vz. Written as a negated comparison, it
    // would also refuse a NaN.
    if (!(Vz > 0))
        return outcome.refuse(QStringLiteral("The Zener Voltage (Vz) must be greater than 0"), QStringLiteral("txtVz"));
    if (!(Vcc > Vz))
        return outcome.refuse(QStringLiteral("The Supply Voltage (Vcc) must be greater than the Zener Voltage (Vz)"),
                              QStringLiteral("txtVcc"));
    // A wattage of 0 is caught by the rating test below, which names the
    // wattage needed; no maximum load current (0) needs no zener current.
    if (Imin < 0)
        return outcome.refuse(QStringLiteral("The Load Current, Minimum (Imin) must not be negative"), QStringLiteral("txtImin"));
    if (Imax < 0)
        return outcome.refuse(QStringLiteral("The Load Current, Maximum (Imax) must not be negative"), QStringLiteral("txtImax"));

    const float t = float(in.tolerance) / 100.0f;
    const QString beyondRange = QStringLiteral("These values give results beyond the range of numbers");
    float Izm = 0, Izm_ma = 0, required = 0;
    try {
        // The tolerance is taken off the milliwatt figure itself, not as a factor of it.
        if (t == 0)
            Izm = finite(Wz / Vz / 1000.0f);
        else
            Izm = finite((Wz - t) / ((1.0f + t) * Vz) / 1000.0f);
        Izm_ma = finite(Izm * 1000.0f);
        // The wattage in milliwatts that the refusal below names: with no tolerance, 0.1 A at 5 V
        // gives 500.
        required = finite((1.0f + t) * Imax * Vz * 1000.0f);
    } catch (const QuietStop &) {
        return outcome.refuse(beyondRange, QStringLiteral("txtVcc"));
    }
    outcome.write(QStringLiteral("txtIzm"), FormatNumber(Izm_ma, QStringLiteral("#0.0")));
    // Compared in single precision: a zener whose current is exactly Imax is enough.
    if (!(Izm >= Imax))
        return outcome.refuse(QStringLiteral("The Zener Diode rating for this circuit is too low.  A Zener Diode of at least ")
                                  + FormatNumber(required, QStringLiteral("#0")) + QStringLiteral(" MW is required."),
                              QStringLiteral("txtWz"));

    // From here Izm + Imin is above 0 and Vcc - Vz too.
    float R1 = 0;
    double P1 = 0, V1 = 0, C1 = 0;
    try {
        // Example for 12 V in, a 5 V zener of 1000 mW, no tolerance and Imin 10 mA: Izm is 0.2 A,
        // current 0.21 A, Vr 7 V and R1 about 33.3 ohms.
        const float Vr = finite(Vcc - Vz);
        const float current = finite(Izm + Imin);
        R1 = divide(Vr, current);
        // The resistor's dissipation with a factor of 1.3: 0.21 A times 7 V is 1.47 W, giving
        // about 1.91 W.
        P1 = finite(double(finite(current * Vr)) * 1.3);
        // Rounded down to whole volts, so a 5 V zener gives 6.5 and then 6.
        V1 = std::floor(finite(double(Vz) * 1.3));
        // In the same example 0.21 A gives 175 microfarads.
        C1 = finite(double(current) / 1.8 * 6000 / 4);
    } catch (const QuietStop &) {
        return outcome.refuse(beyondRange, QStringLiteral("txtVcc"));
    }
    outcome.write(QStringLiteral("txtR1"), FormatNumber(R1, QStringLiteral("#,##0.0")));
    outcome.write(QStringLiteral("txtR1Watts"), FormatNumber(P1, QStringLiteral("#0.##")));
    outcome.write(QStringLiteral("txtC1WVDC"), NumberText(V1));
    outcome.write(QStringLiteral("txtC1"), FormatNumber(C1, QStringLiteral("#,##0")));
    // Holds the unrounded results, unlike the formatted fields. Every refusal returns before this
    // point, leaving numbers empty.
    outcome.numbers = {{QStringLiteral("Izm"), Izm}, {QStringLiteral("R1"), R1}, {QStringLiteral("P1"), P1},
                       {QStringLiteral("V1"), V1},   {QStringLiteral("C1"), C1},
                       {QStringLiteral("Vcc"), Vcc}, {QStringLiteral("Vz"), Vz}};
    return outcome;
}

QMap<QString, QString> ZenerSchematicValues(const Outcome &outcome)
{
    // Empty numbers mark a refused calculation, even when txtIzm was already written.
    if (outcome.numbers.isEmpty())
        return {};
    // Reusing the field texts keeps the schematic's rounding identical to the window's.
    const QMap<QString, QString> texts = FieldTexts(outcome.written);
    // Vz and Vcc have no output field of their own, so their labels are formatted from the stored
    // numbers instead.
    return {{QStringLiteral("R1"), texts.value(QStringLiteral("txtR1")) + QStringLiteral(" \u03a9")},
            {QStringLiteral("R1W"), texts.value(QStringLiteral("txtR1Watts")) + QStringLiteral(" W")},
            {QStringLiteral("C1"), texts.value(QStringLiteral("txtC1")) + QStringLiteral(" \u00b5F")},
            {QStringLiteral("C1V"), texts.value(QStringLiteral("txtC1WVDC")) + QStringLiteral(" V")},
            {QStringLiteral("VZ"), NumberText(float(outcome.number(QStringLiteral("Vz")))) + QStringLiteral(" V")},
            {QStringLiteral("VCC"), NumberText(float(outcome.number(QStringLiteral("Vcc")))) + QStringLiteral(" V")}};
}

}  // namespace kv
