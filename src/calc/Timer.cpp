/*
 * Solves a timer circuit of two resistors and one capacitor from the texts of a form. SolveTimer
 * picks one of three ways by the calculation type: times and frequency from the parts, R1 and C1
 * from frequency and duty cycle, or the closest pair of catalogue resistors for a chosen
 * capacitor. All three finish in setTimeValues and fill an Outcome with shown texts and raw
 * numbers, from which TimerSchematicValues makes the schematic's labels. An unreadable entry or a
 * result beyond range travels as an exception to SolveTimer, which turns it into a refusal.
 */
#include "calc/Timer.h"

#include "calc/Arithmetic.h"
#include "core/NumberFormat.h"
#include "platform/Dialogs.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace kv {

namespace {

const QString OhmsPattern = QStringLiteral("#,##0.#;-#,##0.#");
// Duty cycles and tolerances are held as fractions, which the % in the pattern shows times 100:
// 0.6 becomes 60.00%.
const QString PercentPattern = QStringLiteral("#0.00%;-#0.00%");
const QString SecondsPattern = QStringLiteral("#,##0.00000;-#,##0.00000");
const QString HertzPattern = QStringLiteral("#,##0.0000;-#,##0.0000");
const QString MicrofaradsPattern = QStringLiteral("#0.######;-#0.######");

const QString BeyondRange = QStringLiteral("These values give results beyond the range of numbers");

// Thrown when an entry cannot be read; carries the refusal.
struct BadEntry
{
    QString text;
    QString field;
};

// An entry read as a quantity of its unit; empty reads as 0. Text that is no
// such quantity, or beyond the range of numbers, is refused.
double entry(const QString &text, Unit unit, const char *field, const char *name)
{
    // An empty entry passes here as 0; it is left to the callers' range checks to turn it away,
    // such as the test for a frequency above 0.
    if (text.trimmed().isEmpty())
        return 0;
    const std::optional<double> value = ReadQuantity(text, unit);
    if (!value)
        throw BadEntry{QStringLiteral("Please enter the %1 as a number").arg(QLatin1String(name)), QLatin1String(field)};
    return *value;
}

float singleEntry(const QString &text, Unit unit, const char *field, const char *name)
{
    // Checked before the cast, since a double above the float limit (about 3.4e38) has no finite
    // float to become.
    const double value = entry(text, unit, field, name);
    if (value > double(std::numeric_limits<float>::max()))
        throw BadEntry{QStringLiteral("The %1 is too large").arg(QLatin1String(name)), QLatin1String(field)};
    return float(value);
}

QString dutyMessage(const TimerRange &range)
{
    return QStringLiteral("A duty cycle between ") + FormatNumber(range.dutyMin, PercentPattern) + QStringLiteral(" and ")
        + FormatNumber(range.dutyMax, PercentPattern) + QStringLiteral(" must be specified");
}

bool dutyInRange(float duty, const TimerRange &range)
{
    return range.dutyMin < duty && duty < range.dutyMax;
}

// The high, low and period times and the duty cycle of C (farads), R1 and R2,
// in single precision; written in that order.
void setTimeValues(Outcome &outcome, float C, float R1, float R2)
{
    // With 1 000 ohms for both resistors and 1 microfarad (C = 1e-6), high is 0.001386 s, low
    // 0.000693 s, the period 0.002079 s and the duty 0.6667. High contains R1 + R2 but low only
    // R2, so a positive R1 puts the duty above one half.
    const float high = finite((R1 + R2) * (C * 0.693f));
    const float low = finite(C * 0.693f * R2);
    const float period = finite(low + high);
    const float duty = divide(high, high + low);
    outcome.write(QStringLiteral("txtTimeHigh"), FormatNumber(high, SecondsPattern));
    outcome.write(QStringLiteral("txtTimeLow"), FormatNumber(low, SecondsPattern));
    outcome.write(QStringLiteral("txtPeriod"), FormatNumber(period, SecondsPattern));
    outcome.write(QStringLiteral("txtDuty"), FormatNumber(duty, PercentPattern));
    outcome.numbers.insert(QStringLiteral("High"), high);
    outcome.numbers.insert(QStringLiteral("Low"), low);
    outcome.numbers.insert(QStringLiteral("Period"), period);
    outcome.numbers.insert(QStringLiteral("Duty"), duty);
}

Outcome fromComponents(const TimerInput &in)
{
    Outcome outcome;
    const float R1 = singleEntry(in.r1Text, TimerResistorUnit, "txtR1", "Resistor R1 Value");
    if (in.range.rMin > R1)
        return outcome.refuse(QStringLiteral("R1 should be greater than ") + FormatNumber(in.range.rMin, OhmsPattern) + QStringLiteral(" ohms"),
                              QStringLiteral("txtR1"));
    const float R2 = singleEntry(in.r2Text, TimerResistorUnit, "txtR2", "Resistor R2 Value");
    const float C = singleEntry(in.c1Text, TimerCapacitorUnit, "txtC1", "Capacitor C1 Value") / 1e6f;
    // One product tests all three for zero, which is also what an empty entry gives. It has to
    // come before the times: with C at 0 the duty would be 0 divided by 0.
    if (R1 * R2 * C == 0)
        return outcome.refuse(QStringLiteral("ERROR: Illegal value(s) for R1, R2 and/or C1"), QStringLiteral("txtR1"));
    setTimeValues(outcome, C, R1, R2);
    // Needs the Period that setTimeValues has just stored: 0.002079 s gives about 481 Hz.
    const double F = divide(1.0, double(float(outcome.number(QStringLiteral("Period")))));
    outcome.write(QStringLiteral("txtHz"), FormatNumber(F, HertzPattern));
    outcome.numbers.insert(QStringLiteral("F"), F);
    outcome.numbers.insert(QStringLiteral("C1"), C * 1e6f);
    outcome.numbers.insert(QStringLiteral("R1"), R1);
    outcome.numbers.insert(QStringLiteral("R2"), R2);
    return outcome;
}

Outcome fromCircuitData(const TimerInput &in)
{
    Outcome outcome;
    const double F = entry(in.hzText, TimerFrequencyUnit, "txtHz", "Output Frequency");
    const float duty = singleEntry(in.dutyText, TimerPercentUnit, "txtDuty", "Duty Cycle") / 100.0f;
    if (!dutyInRange(duty, in.range))
        return outcome.refuse(dutyMessage(in.range), QStringLiteral("txtDuty"));
    const float R2 = singleEntry(in.r2Text, TimerResistorUnit, "txtR2", "Resistor R2 Value");
    if (in.range.rMin > R2)
        return outcome.refuse(QStringLiteral("R2 should be be a minimum of ") + FormatNumber(in.range.rMin, OhmsPattern) + QStringLiteral(" ohms"),
                              QStringLiteral("txtR2"));
    if (!(F > 0))
        return outcome.refuse(QStringLiteral("The Output Frequency must be greater than 0"), QStringLiteral("txtHz"));
    // The duty (R1 + R2) / (R1 + 2 R2) solved for R1: 0.6 with R2 = 1 000 gives 0.2 * 1 000 / 0.4
    // = 500 ohms, and 1 500 / 2 500 is 0.6 again. R1 is above 0 only for a duty between one half
    // and one.
    const float R1 = divide((2 * duty - 1) * R2, 1 - duty);
    // The result is in microfarads: 500 and 1 000 ohms at 1 000 Hz give 1 440 000 / 2 500 000 =
    // 0.576.
    const double C = divide(1440000.0, double(finite(R1 + 2 * R2)) * F);
    const float farads = single(C / 1e6);
    // A capacitance too small for single precision becomes 0 and would leave setTimeValues
    // dividing 0 by 0.
    if (farads == 0)
        return outcome.refuse(BeyondRange, QStringLiteral("txtHz"));
    outcome.write(QStringLiteral("txtR1"), FormatNumber(R1, OhmsPattern));
    outcome.write(QStringLiteral("txtC1"), FormatNumber(C, MicrofaradsPattern));
    setTimeValues(outcome, farads, R1, R2);
    outcome.numbers.insert(QStringLiteral("F"), F);
    outcome.numbers.insert(QStringLiteral("C1"), C);
    outcome.numbers.insert(QStringLiteral("R1"), R1);
    outcome.numbers.insert(QStringLiteral("R2"), R2);
    return outcome;
}

// The capacitor range (microfarads) for a frequency.
double capacitorMin(double F, const TimerRange &range)
{
    // The largest resistance goes with the smallest capacitor: at 1 000 Hz and an rMax of 1 000
    // 000 ohms this is 0.001443 microfarads.
    return 1.443 / (F * range.rMax) * 1e6;
}

double capacitorMax(double F, const TimerRange &range)
{
    return 1.443 / (F * range.rMin) * 1e6;
}

Outcome fromStandardValues(const TimerInput &in, const Catalogue &catalogue)
{
    Outcome outcome;
    const double F = entry(in.hzText, TimerFrequencyUnit, "txtHz", "Output Frequency");
    if (!(F > 0))
        return outcome.refuse(QStringLiteral("The Output Frequency must be greater than 0"), QStringLiteral("txtHz"));
    QVector<float> resistors;
    // One more than the search takes is enough to refuse: the catalogue's size does not matter.
    for (const double r : catalogue.resistorValues(in.range.rMin, in.range.rMax, TimerSearchLimit + 1))
        resistors << float(r);
    if (resistors.size() > TimerSearchLimit)
        return outcome.refuse(QStringLiteral("The catalogue holds more than %1 resistors between ").arg(TimerSearchLimit)
                                  + FormatNumber(in.range.rMin, OhmsPattern) + QStringLiteral(" and ") + FormatNumber(in.range.rMax, OhmsPattern)
                                  + QStringLiteral(" ohms"),
                              QStringLiteral("txtHz"));
    const double cMin = finite(capacitorMin(F, in.range));
    const double cMax = finite(capacitorMax(F, in.range));
    const float C = singleEntry(in.c1Text, TimerCapacitorUnit, "cboCapacitors", "Capacitor C1 Value");
    if (C < cMin || C > cMax)
        return outcome.refuse(QStringLiteral("The Capacitor must be in the range of ") + FormatNumber(cMin, MicrofaradsPattern)
                                  + QStringLiteral(" and ") + FormatNumber(cMax, MicrofaradsPattern),
                              QStringLiteral("cboCapacitors"));
    // The entry and its bounds are in microfarads, while the search and the times need farads; C
    // itself is kept for the number C1.
    const float farads = C / 1e6f;
    const float T = singleEntry(in.toleranceText, TimerPercentUnit, "txtTolerance", "Frequency Tolerance") / 100.0f;
    if (T < in.range.toleranceMin || T > in.range.toleranceMax)
        return outcome.refuse(QStringLiteral("The Tolerance percentage must be between ") + FormatNumber(in.range.toleranceMin, PercentPattern)
                                  + QStringLiteral(" and ") + FormatNumber(in.range.toleranceMax, PercentPattern),
                              QStringLiteral("txtTolerance"));
    const float D = singleEntry(in.dutyText, TimerPercentUnit, "txtDuty", "Duty Cycle") / 100.0f;
    if (!dutyInRange(D, in.range))
        return outcome.refuse(dutyMessage(in.range), QStringLiteral("txtDuty"));

    const TimerSearch search = FindStandardTimerParts(F, farads, T, D, resistors);
    if (search.overflow)
        return outcome.refuse(QStringLiteral("More than %1 combinations were found for this circuit: reduce the tolerance or "
                                             "choose another value for C1")
                                  .arg(TimerSearchLimit),
                              QStringLiteral("txtTolerance"));
    if (search.rows.isEmpty()) {
        // Not a refusal but a message for information: the entries were valid, yet no field is
        // written and no number set.
        outcome.messages.push_back({QStringLiteral("No Standard Value Components found for this circuit.\n"
                                                   "Run the calculations again using a different value for C1, "
                                                   "or increase the specified results tolerance (the generated "
                                                   "frequency may be well outside your desired range)."),
                                    QStringLiteral("cboCapacitors"), false, Msg::Information});
        return outcome;
    }
    const TimerRow *chosen = nullptr;
    // Only a strictly smaller deviation wins, so the first row is kept on a tie: 0.02, 0.01, 0.01
    // picks the second. Deviations are fractions, and one of 9999 or more, or a NaN, is never
    // chosen.
    float smallest = 9999;
    for (const TimerRow &row : search.rows) {
        if (row.deviation < smallest) {
            smallest = row.deviation;
            chosen = &row;
        }
    }
    if (!chosen)  // every deviation beyond any sensible figure
        return outcome.refuse(BeyondRange, QStringLiteral("txtHz"));
    outcome.write(QStringLiteral("txtR1"), FormatNumber(chosen->r1, OhmsPattern));
    outcome.write(QStringLiteral("txtR2"), FormatNumber(chosen->r2, OhmsPattern));
    outcome.write(QStringLiteral("txtHz"), FormatNumber(chosen->frequency, HertzPattern));
    outcome.write(QStringLiteral("txtTolerance"), FormatNumber(chosen->deviation, PercentPattern));
    // Times and duty are computed afresh from the chosen pair; F below stays the row's own
    // frequency and is not derived from Period.
    setTimeValues(outcome, farads, chosen->r1, chosen->r2);
    outcome.numbers.insert(QStringLiteral("F"), chosen->frequency);
    outcome.numbers.insert(QStringLiteral("C1"), C);
    outcome.numbers.insert(QStringLiteral("R1"), chosen->r1);
    outcome.numbers.insert(QStringLiteral("R2"), chosen->r2);
    return outcome;
}

}  // namespace

const QVector<TimerCalculationType> &TimerCalculationTypes()
{
    // The numbers are the cases of SolveTimer's switch, so a new type needs an entry in both
    // places.
    static const QVector<TimerCalculationType> list = {
        {QStringLiteral("Caluclate circuit data from the component values"), 1},
        {QStringLiteral("Calculate component values from circuit data"), 2},
        {QStringLiteral("Calculate component values using standard values"), 3}};
    return list;
}

std::optional<TimerRange> TimerRangeOf(const std::optional<TimerLimits> &limits)
{
    if (!limits)
        return std::nullopt;
    try {
        TimerRange range;
        range.rMin = number(limits->RMin);
        range.rMax = number(limits->RMax);
        range.dutyMin = single(number(limits->DutyMin));
        range.dutyMax = single(number(limits->DutyMax));
        range.toleranceMin = single(number(limits->ToleranceMin));
        range.toleranceMax = single(number(limits->ToleranceMax));
        return range;
    } catch (const QuietStop &) {
        // A QuietStop on any one limit voids the whole range: the caller gets all six or nothing.
        return std::nullopt;
    }
}

QString TimerRangeCaption(float low, float high)
{
    const QString pattern = QStringLiteral("#0%;-#0%");
    return FormatNumber(low, pattern) + QLatin1Char('-') + FormatNumber(high, pattern);
}

Outcome SolveTimer(const TimerInput &in, const Catalogue &catalogue)
{
    try {
        switch (in.type) {
        case 1:
            return fromComponents(in);
        case 2:
            return fromCircuitData(in);
        case 3:
            return fromStandardValues(in, catalogue);
        default:
            return Outcome().refuse(QStringLiteral("A Calculation type must be specified before processing"),
                                    QStringLiteral("cboCalculationType"));
        }
    } catch (const BadEntry &bad) {
        return Outcome().refuse(bad.text, bad.field);
    } catch (const QuietStop &) {
        // Starting from a fresh Outcome drops what was written before the stop, such as txtR1 when
        // setTimeValues fails in fromCircuitData. The field named is an entry of the type at hand:
        // in type 1 the frequency is a result, so R1 is named.
        return Outcome().refuse(BeyondRange, in.type == 1 ? QStringLiteral("txtR1") : QStringLiteral("txtHz"));
    }
}

TimerSearch FindStandardTimerParts(double F, float C, float T, float D, const QVector<float> &resistors)
{
    TimerSearch search;
    if (resistors.isEmpty())
        return search;
    // Relies on an ascending list, and on the test above, as last() needs an element.
    const float largest = resistors.last();
    const double lowest = (1 - T) * F;
    const double highest = (1 + T) * F;
    for (const float R1 : resistors) {
        // The R2 that gives the duty D exactly: 0.6 with R1 = 1 000 gives -400 / -0.2 = 2 000, and
        // 3 000 / 5 000 is 0.6 again.
        float R2 = (D - 1) * R1 / (1 - 2 * D);
        if (R2 > largest)
            continue;
        const double F1 = 1.443 / double((R1 + 2 * R2) * C);
        // The tolerance is applied to the exact R2, before a catalogue value replaces it, so a row
        // may deviate by more than T. A NaN frequency fails the comparison and is skipped.
        if (!(lowest <= F1 && F1 <= highest))
            continue;
        for (const float candidate : resistors) {
            // Once replaced, the working R2 is what the following values are compared with.
            if (float(0.875 * candidate) < R2 && R2 < float(1.125 * candidate)) {
                // The replaced value can match the next candidates too: an R2 of 2 000 with 1 800,
                // 2 000 and 2 200 in the list gives three rows, since 1 800 lies between 1 750 and
                // 2 250, and then 2 000 between 1 925 and 2 475.
                R2 = candidate;
                const double F2 = 1.443 / double((R1 + 2 * R2) * C);
                const float duty = (R1 + R2) / (R1 + 2 * R2);
                // Tested before adding, so the list never exceeds TimerSearchLimit, and exactly
                // that many rows is still no overflow.
                if (search.rows.size() == TimerSearchLimit) {
                    search.overflow = true;
                    return search;
                }
                search.rows.push_back({R1, R2, duty, float(F2), C * 1e6f, float(std::fabs((F - F2) / F))});
            }
        }
    }
    return search;
}

QVector<double> TimerCapacitorChoices(const QString &hzText, const TimerRange &range, const Catalogue &catalogue)
{
    // Text of a single character gives no choices. Unreadable text gives an empty list as well,
    // not a refusal, because a BadEntry thrown here would not pass through SolveTimer's handlers.
    if (hzText.size() <= 1)
        return {};
    const std::optional<double> F = ReadQuantity(hzText, TimerFrequencyUnit);
    if (!F || !(*F > 0))
        return {};
    const double cMin = capacitorMin(*F, range);
    const double cMax = capacitorMax(*F, range);
    if (!std::isfinite(cMin) || !std::isfinite(cMax))
        return {};
    return catalogue.capacitorValues(cMin, cMax);
}

QString TimerCapacitorText(double microfarads)
{
    // Ten optional places are enough for picofarads: 1 pF is written 0.000001.
    return FormatNumber(microfarads, QStringLiteral("#0.##########"));
}

QMap<QString, QString> TimerSchematicValues(const Outcome &outcome)
{
    // A refused calculation, or one that found no parts, has set no numbers and so gives no
    // labels.
    if (outcome.numbers.isEmpty())
        return {};
    QMap<QString, QString> texts;
    // Type 2 does not write txtHz, as the frequency is its entry, so F falls back below on the
    // stored number. The times and the duty are written by all three types.
    for (const FieldValue &value : outcome.written)
        texts[value.field] = value.text;
    const auto number = [&](const char *name) { return outcome.number(QLatin1String(name)); };
    return {{QStringLiteral("R1"), NumberText(float(number("R1"))) + QStringLiteral(" \u03a9")},
            {QStringLiteral("R2"), NumberText(float(number("R2"))) + QStringLiteral(" \u03a9")},
            {QStringLiteral("C1"), NumberText(float(number("C1"))) + QStringLiteral(" \u00b5F")},
            {QStringLiteral("F"), texts.value(QStringLiteral("txtHz"), FormatNumber(number("F"), HertzPattern)) + QStringLiteral(" Hz")},
            {QStringLiteral("HIGH"), texts.value(QStringLiteral("txtTimeHigh")) + QStringLiteral(" s")},
            {QStringLiteral("LOW"), texts.value(QStringLiteral("txtTimeLow")) + QStringLiteral(" s")},
            {QStringLiteral("PERIOD"), texts.value(QStringLiteral("txtPeriod")) + QStringLiteral(" s")},
            {QStringLiteral("DUTY"), texts.value(QStringLiteral("txtDuty"))}};
}

}  // namespace kv
