// The 555 timer in astable mode: C1 charges through R1 and R2 and discharges
// through R2. Three calculation types: the circuit data (frequency, duty
// cycle, high and low times, period) from the components; the components from
// the circuit data; and R1 and R2 from catalogue resistors only, searched for
// the combination nearest to a wanted frequency with a catalogue capacitor.
#pragma once

#include "calc/Catalogue.h"
#include "calc/Outcome.h"
#include "core/Quantity.h"

#include <QString>
#include <QVector>
#include <optional>

namespace kv {

// An entry of the calculation-type list: its text and its item data.
struct TimerCalculationType
{
    QString text;
    int code;
};

// The calculation types in their order (item data 1, 2, 3).
const QVector<TimerCalculationType> &TimerCalculationTypes();

// The limits of the Timers row as numbers: the resistor range in ohms, the
// duty cycle range (both ends excluded) and the frequency tolerance range
// (both ends included) as fractions in single precision.
struct TimerRange
{
    double rMin = 0, rMax = 0;
    float dutyMin = 0, dutyMax = 0;
    float toleranceMin = 0, toleranceMax = 0;
};

// The limits of a Timers row; none when there is no row or a figure is Null
// or no number.
std::optional<TimerRange> TimerRangeOf(const std::optional<TimerLimits> &limits);

// "50%-99%": a range written for the window's range captions.
QString TimerRangeCaption(float low, float high);

inline constexpr Unit TimerResistorUnit = Ohms;
inline constexpr Unit TimerCapacitorUnit = Microfarads;
inline constexpr Unit TimerFrequencyUnit = Hertz;
inline constexpr Unit TimerPercentUnit = Percent;  // duty cycle and tolerance

// The entries as typed. For type 3 c1Text is the text of the chosen catalogue
// capacitor. Every entry is a quantity of its unit (so 4k7 is 4700 ohms); an
// empty entry reads as 0.
struct TimerInput
{
    int type = 0;
    QString hzText, c1Text, r1Text, r2Text, dutyText, toleranceText;
    TimerRange range;
};

// Type 1 writes txtTimeHigh, txtTimeLow, txtPeriod, txtDuty and txtHz; type 2
// txtR1, txtC1 and then the times and duty; type 3 txtR1, txtR2, txtHz (the
// frequency achieved), txtTolerance (its deviation) and then the times and
// duty. Entries out of range are refused with the focus on their field; a
// type-3 search that finds nothing is an information message. The numbers
// hold "F", "C1" (microfarads), "R1", "R2", "High", "Low", "Period" and "Duty".
Outcome SolveTimer(const TimerInput &input, const Catalogue &catalogue);

// The most catalogue resistors and result rows a search works with.
inline constexpr int TimerSearchLimit = 200;

// One combination of catalogue parts found by the search.
struct TimerRow
{
    float r1 = 0, r2 = 0;    // ohms
    float duty = 0;          // fraction
    float frequency = 0;     // hertz
    float c = 0;             // microfarads
    float deviation = 0;     // relative deviation from the wanted frequency
};

// Every resistor as R1, R2 from the duty cycle, kept when the frequency lies
// within the tolerance, R2 then replaced by the nearby catalogue values. The
// resistors ascend; C in farads; tolerance and duty as fractions. Stops with
// `overflow` set when there would be more than TimerSearchLimit rows.
struct TimerSearch
{
    QVector<TimerRow> rows;
    bool overflow = false;
};
TimerSearch FindStandardTimerParts(double frequency, float farads, float tolerance, float duty, const QVector<float> &resistors);

// The catalogue capacitors (microfarads) that suit the frequency typed: an
// empty list when the text is one character or less, or no positive number.
QVector<double> TimerCapacitorChoices(const QString &hzText, const TimerRange &range, const Catalogue &catalogue);
// A capacitor value as the list shows it: plain decimals, never an exponent.
QString TimerCapacitorText(double microfarads);

// The values written on the schematic (R1, R2, C1, F, HIGH, LOW, PERIOD,
// DUTY) for a worked-out outcome; empty for any other.
QMap<QString, QString> TimerSchematicValues(const Outcome &outcome);

}  // namespace kv
