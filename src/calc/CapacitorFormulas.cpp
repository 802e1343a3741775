/*
 * Completes a set of capacitor quantities from the few that are typed. SolveCapacitorFormulas
 * turns the field texts into base units and ratios, refuses values out of range, marks as known
 * whatever has a text, hands the set to SolveCapacitor and formats the result back into the
 * fields. SolveCapacitor works on its own copy and touches no text. Arithmetic failures in
 * reading, solving and writing are caught in the stage where they arise and end as a stopped flag.
 * The same unit code has to serve reading, conversion and display of the capacitance.
 */
#include "calc/CapacitorFormulas.h"

#include "calc/Arithmetic.h"
#include "core/NumberFormat.h"

#include <QRegularExpression>

#include <cmath>

namespace kv {

namespace {

const QString PercentPattern = QStringLiteral("#0.00%;-#0.00%");
// Ohms and degrees: grouped, one decimal.
const QString OneDecimalPattern = QStringLiteral("#,###,##0.0;-#,##0.0");
const QString FrequencyPattern = QStringLiteral("#,##0.#");

// The phase angle is typed in degrees and worked with in radians.
constexpr double RadiansPerDegree = 0.0174532925;
constexpr double DegreesPerRadian = 57.2957795;

// The ranges the window accepts.
constexpr double LowestAngle = 3, HighestAngle = 89.5;              // degrees
constexpr double LowestFrequency = 10, HighestFrequency = 500e6;    // hertz

// A ratio written as a percentage; one too large to multiply by 100 stops the run.
QString percentText(double ratio)
{
    // Called only for its throw; the product is dropped because the pattern's percent sign does
    // the scaling.
    finite(ratio * 100);
    return FormatNumber(ratio, PercentPattern);
}

}  // namespace

// One pass without repetition, so a quantity found late does not reach earlier rules. Xc 30 and Z
// 50 alone give R 40 in rule 11 and PF 0.8 in rule 12, while D and Q stay unset, since rules 8 and
// 10 have already gone by.
CapacitorSolution SolveCapacitor(const CapacitorValues &known)
{
    CapacitorSolution solution;
    solution.values = known;
    // The names bind by position to the members of CapacitorValues, as references into the
    // solution. All have the same type, so a changed order there would still compile and swap
    // quantities.
    auto &[f, C, theta, Xc, Z, R, D, PF] = solution.values;
    const double pi = 4 * std::atan(1.0);
    // A rule's result: the value, which is now known.
    const auto set = [](CapacitorQuantity &quantity, double value) {
        // Also replaces a value that was typed: with f, C and Xc all given, rule 1 overwrites Xc.
        // When the expression for the new value throws, the quantity keeps its old state.
        quantity.value = value;
        quantity.known = true;
    };
    try {
        // A capacitance typed as 0 counts as known, makes the product 0 and stops the rules at
        // this division.
        if (f.known && C.known)
            set(Xc, divide(1.0, finite(2 * pi * f.value * C.value)));
        if (R.known && f.known && C.known) {
            const double product = finite(2 * pi * f.value * C.value * R.value);
            set(D, product);
            solution.Q = divide(1.0, product);
        }
        if (f.known && Xc.known)
            set(C, divide(1.0, finite(2 * pi * f.value * Xc.value)));
        if (C.known && Xc.known)
            set(f, divide(1.0, finite(2 * pi * C.value * Xc.value)));
        if (R.known && theta.known)
            set(Z, divide(R.value, std::cos(theta.value)));
        if (Z.known && theta.known)
            set(R, finite(Z.value * std::cos(theta.value)));
        if (theta.known) {
            set(PF, std::cos(theta.value));
            set(D, divide(1.0, std::tan(theta.value)));
        }
        // Runs for a known angle too, since rule 7 sets D. A D of 0.75 gives a hypotenuse of 1.25,
        // PF 0.6 and Q 1.333; a D of 0 sets PF to 0 and then stops at Q.
        if (D.known) {
            const double hypotenuse = root(finite(D.value * D.value + 1));
            set(PF, divide(D.value, hypotenuse));
            solution.Q = divide(1.0, D.value);
        }
        // With D 0.75 and Xc 40 this gives R 30 and Z 50. R is then known, so rule 10 follows and
        // derives D, Z and Q afresh from it.
        if (D.known && Xc.known) {
            set(R, finite(D.value * Xc.value));
            set(Z, finite(Xc.value * root(finite(D.value * D.value + 1))));
        }
        if (R.known && Xc.known) {
            set(D, divide(R.value, Xc.value));
            set(Z, root(finite(R.value * R.value + Xc.value * Xc.value)));
            solution.Q = divide(Xc.value, R.value);
        }
        if (Xc.known && Z.known) {
            if (Xc.value > Z.value) {
                solution.impedanceWarning = true;
                // The known flag is left alone: an R that was unknown stays so, which keeps rule
                // 12 from running on this 0.
                R.value = 0;
            } else {
                set(R, root(finite(Z.value * Z.value - Xc.value * Xc.value)));
            }
        }
        if (R.known && Z.known) {
            set(PF, divide(R.value, Z.value));
            set(Xc, root(finite(Z.value * Z.value - R.value * R.value)));
        }
    } catch (const QuietStop &) {
        // The values may be half worked out at this point; SolveCapacitorFormulas then uses only Q
        // and the warning.
        solution.stopped = true;
    }
    return solution;
}

Outcome SolveCapacitorFormulas(const CapacitorFormulasInput &in, const Catalogue &)
{
    Outcome outcome;
    outcome.write(QStringLiteral("txtMerit"), QString());
    const auto read = [](const QString &text, Unit unit) {
        const std::optional<double> value = ReadCapacitorField(text, unit);
        if (!value)
            throw QuietStop{};
        return *value;
    };
    CapacitorValues values;
    double degrees = 0;
    try {
        values.PF.value = read(in.powerFactor, CapacitorFactorUnit) / 100;
        values.D.value = read(in.dissipationFactor, CapacitorFactorUnit) / 100;
        values.Xc.value = read(in.reactance, CapacitorOhmsUnit);
        values.R.value = read(in.resistance, CapacitorOhmsUnit);
        values.Z.value = read(in.impedance, CapacitorOhmsUnit);
        values.f.value = read(in.frequency, CapacitorFrequencyUnit);
        values.C.value = finite(read(in.capacitance, CapacitanceUnit(in.units)) * CapacitanceFactor(in.units));
        degrees = read(in.phaseAngle, CapacitorAngleUnit);
        values.theta.value = finite(degrees * RadiansPerDegree);
    } catch (const QuietStop &) {
        outcome.stopped = true;
        return outcome;
    }

    const auto refuse = [&outcome](const QString &text, const char *field) {
        outcome.messages.push_back({text, QLatin1String(field), true, Msg::Information | Msg::OkOnly});
        return outcome;
    };
    const QString standard = QStringLiteral("standard");
    // An empty field reads as 0 and would fail the range, hence the test on the text. Both ends
    // are accepted, and between them neither the cosine nor the tangent that SolveCapacitor
    // divides by is 0.
    if (!in.phaseAngle.isEmpty() && (degrees < LowestAngle || degrees > HighestAngle))
        return refuse(QStringLiteral("The Phase Angle must be in the range of ") + FormatNumber(LowestAngle, standard) + QStringLiteral(" to ")
                          + FormatNumber(HighestAngle, standard) + QStringLiteral(" degrees"),
                      "txtPhaseAngle");
    if (!in.frequency.isEmpty() && (values.f.value < LowestFrequency || values.f.value > HighestFrequency))
        return refuse(QStringLiteral("The Frequency must be in the range of ") + FormatNumber(LowestFrequency, standard) + QStringLiteral(" to ")
                          + FormatNumber(HighestFrequency, standard) + QStringLiteral(" Hz"),
                      "txtFrequency");
    // No quantity of a real capacitor is below zero: a minus sign is a typing slip.
    const struct
    {
        const QString &text;
        double value;
        const char *name, *field;
    } signedEntries[] = {{in.capacitance, values.C.value, "Capacitance (C)", "txtC"},
                         {in.reactance, values.Xc.value, "Capacitive Reactance (Xc)", "txtReactance"},
                         {in.impedance, values.Z.value, "Impedance (Z)", "txtImpedance"},
                         {in.resistance, values.R.value, "Resistance (R)", "txtResistance"},
                         {in.dissipationFactor, values.D.value, "Dissipation Factor (D)", "txtDissipationFactor"},
                         {in.powerFactor, values.PF.value, "Power Factor (P.F.)", "txtPowerFactor"}};
    for (const auto &entry : signedEntries)
        if (!entry.text.isEmpty() && entry.value < 0)
            return refuse(QStringLiteral("The ") + QLatin1String(entry.name) + QStringLiteral(" cannot be negative"), entry.field);

    // The text decides, not the value, so a typed 0 is known and an empty field is not.
    values.PF.known = !in.powerFactor.isEmpty();
    values.D.known = !in.dissipationFactor.isEmpty();
    values.Xc.known = !in.reactance.isEmpty();
    values.R.known = !in.resistance.isEmpty();
    values.Z.known = !in.impedance.isEmpty();
    values.f.known = !in.frequency.isEmpty();
    values.C.known = !in.capacitance.isEmpty();
    values.theta.known = !in.phaseAngle.isEmpty();

    const CapacitorSolution solution = SolveCapacitor(values);
    if (solution.impedanceWarning)
        outcome.messages.push_back({QStringLiteral("The Impedance (Z) must be greater than the Capacitive Reactance (Xc)"),
                                    QStringLiteral("txtImpedance"), false, Msg::Information | Msg::OkOnly});
    try {
        // Written ahead of the test for a stop, so a Q found before the rules broke off is still
        // shown.
        if (solution.Q)
            outcome.write(QStringLiteral("txtMerit"), percentText(*solution.Q));
        if (solution.stopped)
            throw QuietStop{};
        const CapacitorValues &v = solution.values;
        const auto write = [&outcome](const char *field, double value, const QString &text) {
            if (value != 0)
                outcome.write(QLatin1String(field), text);
        };
        write("txtPowerFactor", v.PF.value, percentText(v.PF.value));
        write("txtDissipationFactor", v.D.value, percentText(v.D.value));
        write("txtReactance", v.Xc.value, FormatNumber(v.Xc.value, OneDecimalPattern));
        write("txtResistance", v.R.value, FormatNumber(v.R.value, OneDecimalPattern));
        write("txtImpedance", v.Z.value, FormatNumber(v.Z.value, OneDecimalPattern));
        write("txtFrequency", v.f.value, FormatNumber(v.f.value, FrequencyPattern));
        // Back from farads to the unit of the list: 4.7e-6 becomes 4.7 in microfarads.
        const double shownC = finite(ConvertCapacitance(v.C.value, CapacitorUnit::Farads, in.units));
        write("txtC", v.C.value, CapacitanceText(shownC, in.units));
        const double shownDegrees = finite(v.theta.value * DegreesPerRadian);
        write("txtPhaseAngle", v.theta.value, FormatNumber(shownDegrees, OneDecimalPattern));
        // Filled in one go at the end, so a run that stops has none of these numbers.
        outcome.numbers = {{QStringLiteral("f"), v.f.value},   {QStringLiteral("C"), v.C.value},   {QStringLiteral("theta"), shownDegrees},
                           {QStringLiteral("Xc"), v.Xc.value}, {QStringLiteral("Z"), v.Z.value},   {QStringLiteral("R"), v.R.value},
                           {QStringLiteral("D"), v.D.value},   {QStringLiteral("PF"), v.PF.value}, {QStringLiteral("Q"), solution.Q.value_or(0)},
                           {QStringLiteral("units"), in.units}};
    } catch (const QuietStop &) {
        outcome.stopped = true;
    }
    return outcome;
}

// An unknown code falls to farads here as in CapacitanceFactor; the two must agree, since one
// reads the text and the other scales the result.
Unit CapacitanceUnit(int unitCode)
{
    switch (unitCode) {
    case CapacitorUnit::Microfarads: return Microfarads;
    case CapacitorUnit::Picofarads: return Picofarads;
    default: return Farads;
    }
}

std::optional<double> ReadCapacitorField(const QString &text, Unit unit, const QLocale &locale)
{
    // Blanks do not count as empty, which matches the test by which SolveCapacitorFormulas decides
    // what is known.
    if (text.isEmpty())
        return 0.0;
    return ReadQuantity(text, unit, locale);
}

QMap<QString, QString> CapacitorSchematicValues(const QMap<QString, QString> &fieldTexts, int unitCode)
{
    const auto shown = [&fieldTexts](const char *field, const QString &unit) {
        const QString text = fieldTexts.value(QLatin1String(field));
        return text.isEmpty() ? QString() : text + unit;
    };
    // Indexed by the unit code, so the order has to follow Farads 0, Microfarads 1, Picofarads 2.
    static const QStringList unitNames = {QStringLiteral(" F"), QStringLiteral(" \u00b5F"), QStringLiteral(" pF")};
    const QString ohms = QStringLiteral(" \u03a9");
    return {{QStringLiteral("F"), shown("txtFrequency", QStringLiteral(" Hz"))},
            {QStringLiteral("C"), shown("txtC", unitNames.value(unitCode))},
            {QStringLiteral("XC"), shown("txtReactance", ohms)},
            {QStringLiteral("R"), shown("txtResistance", ohms)},
            {QStringLiteral("Z"), shown("txtImpedance", ohms)},
            {QStringLiteral("PHASE"), shown("txtPhaseAngle", QStringLiteral("\u00b0"))}};
}

double CapacitanceFactor(int unit)
{
    switch (unit) {
    case CapacitorUnit::Microfarads: return 1e-6;
    case CapacitorUnit::Picofarads: return 1e-12;
    default: return 1;
    }
}

double ConvertCapacitance(double value, int fromUnit, int toUnit)
{
    const auto unit = [](int code) { return code == CapacitorUnit::Microfarads || code == CapacitorUnit::Picofarads ? code : CapacitorUnit::Farads; };
    const int from = unit(fromUnit), to = unit(toUnit);
    if (from == to)
        return value;
    // Divides by 1e6 or 1e12, which a double holds exactly, while 1e-6 and 1e-12 are already
    // rounded.
    if (to == CapacitorUnit::Farads)
        return from == CapacitorUnit::Microfarads ? value / 1e6 : value / 1e12;
    if (to == CapacitorUnit::Microfarads)
        return from == CapacitorUnit::Farads ? value * 1e6 : value / 1e6;
    return from == CapacitorUnit::Farads ? value * 1e12 : value * 1e6;
}

QString CapacitanceText(double value, int unit)
{
    // Picks a pattern only; the value must already be in that unit, as SolveCapacitorFormulas
    // ensures by converting first.
    switch (unit) {
    case CapacitorUnit::Microfarads: return FormatNumber(value, QStringLiteral("#,##0.000#"));
    case CapacitorUnit::Picofarads: return FormatNumber(value, QStringLiteral("#,##0.#"));
    default: return FormatNumber(value, QStringLiteral("scientific"));
    }
}

}  // namespace kv
