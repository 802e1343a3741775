// A calculator's pure solver with entries from the fuzzer, against the real
// catalogue (built from data/ once per process). Compiled once per calculator
// (KV_SOLVER names it). The input is text: the first line holds the choices
// the window's lists and boxes make (whole numbers), each further line is one
// entry field as typed. The solver must end, throw nothing, and every text it
// writes or shows is a finite number or a message: never "nan" or "inf".
#include "FuzzProgram.h"

#include "calc/Amplifier.h"
#include "calc/CapacitorFormulas.h"
#include "calc/LedResistor.h"
#include "calc/OhmsLaw.h"
#include "calc/PowerSupply.h"
#include "calc/Regulator.h"
#include "calc/Timer.h"
#include "calc/Zener.h"
#include "core/NumberFormat.h"

using namespace kv;
using namespace kv::fuzz;

namespace {

// The n-th choice of the first line (0 when it has fewer).
int choice(const QStringList &e, int n)
{
    return e[0].split(QLatin1Char(' '), Qt::SkipEmptyParts).value(n).toInt();
}

// A catalogue figure from an entry: empty is Null.
QVariant figure(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(ReadNumber(text));
}

Outcome solve(const QStringList &e, const Catalogue &catalogue)
{
    switch (KV_SOLVER) {
    case 1: {
        OhmsLawInput in;
        in.current = e[1];
        in.power = e[2];
        in.resistance = e[3];
        in.voltage = e[4];
        return SolveOhmsLaw(in, catalogue);
    }
    case 2: {
        // Choices: LED id (0: the figures of lines 2 and 3), show standard values.
        LedInput in;
        in.supply = e[1];
        in.showStandard = choice(e, 1) != 0;
        const int id = choice(e, 0);
        if (id != 0) {
            const std::optional<LedRecord> led = catalogue.led(id);
            in.ledSelected = led.has_value();
            if (led) {
                in.volts = led->volts;
                in.amps = led->amps;
            }
        } else {
            in.ledSelected = true;
            in.volts = figure(e[2]);
            in.amps = figure(e[3]);
        }
        return SolveLedResistor(in, catalogue);
    }
    case 3: {
        // Choices: arrangement id (0: the factors of lines 3 to 6).
        PowerSupplyInput in;
        in.vac = e[1];
        in.iload = e[2];
        const int id = choice(e, 0);
        in.arrangementSelected = true;
        if (id != 0) {
            const std::optional<ArrangementRow> row = catalogue.arrangement(id);
            in.arrangementSelected = row.has_value();
            if (row) {
                in.rmsMultiplier = row->rmsMultiplier;
                in.voltageDivisor = row->voltageDivisor;
                in.diodeMultiplier = row->diodeMultiplier;
                in.currentDivisor = row->currentDivisor;
            }
        } else {
            // The 16-bit columns hold whole numbers from -32768 to 32767.
            auto whole = [](const QString &text) {
                const double v = ReadNumber(text);
                return text.isEmpty() || !(std::fabs(v) <= 32767) ? QVariant() : QVariant(int(v));
            };
            in.rmsMultiplier = figure(e[3]);
            in.voltageDivisor = whole(e[4]);
            in.diodeMultiplier = whole(e[5]);
            in.currentDivisor = figure(e[6]);
        }
        return SolvePowerSupply(in, catalogue);
    }
    case 4: {
        // Choices: regulator id.
        RegulatorInput in;
        in.row = catalogue.regulator(choice(e, 0));
        in.modelSelected = in.row.has_value();
        in.supplyText = e[1];
        in.outputText = e[2];
        return SolveRegulator(in, catalogue);
    }
    case 5: {
        // Choices: transistor type.
        AmplifierInput in;
        in.transistorType = choice(e, 0);
        in.vcc = e[1];
        in.impedanceIn = e[2];
        in.impedanceOut = e[3];
        in.beta = e[4];
        in.hzLow = e[5];
        in.gain = e[6];
        return SolveAmplifier(in, catalogue);
    }
    case 6: {
        // Choices: the unit of the capacitance.
        CapacitorFormulasInput in;
        in.units = choice(e, 0);
        in.frequency = e[1];
        in.capacitance = e[2];
        in.phaseAngle = e[3];
        in.reactance = e[4];
        in.impedance = e[5];
        in.resistance = e[6];
        in.dissipationFactor = e[7];
        in.powerFactor = e[8];
        return SolveCapacitorFormulas(in, catalogue);
    }
    case 7: {
        // Choices: the tolerance.
        ZenerInput in;
        in.tolerance = choice(e, 0);
        in.vccText = e[1];
        in.vzText = e[2];
        in.wzText = e[3];
        in.iminText = e[4];
        in.imaxText = e[5];
        return SolveZener(in, catalogue);
    }
    default: {
        // Choices: the calculation type.
        TimerInput in;
        in.type = choice(e, 0);
        in.hzText = e[1];
        in.c1Text = e[2];
        in.r1Text = e[3];
        in.r2Text = e[4];
        in.dutyText = e[5];
        in.toleranceText = e[6];
        static const std::optional<TimerRange> range = TimerRangeOf(catalogue.timerLimits());
        in.range = range.value_or(TimerRange{});
        return SolveTimer(in, catalogue);
    }
    }
}

}  // namespace

// The catalogue is built before the first input, so its cost never counts
// against an input's time.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    openFuzzProgram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    openFuzzProgram();
    static const DbCatalogue catalogue;
    const QStringList e = entries(data, size, 9);
    const Outcome outcome = solve(e, catalogue);
    const QString input = e.join(QStringLiteral(" | "));
    for (const FieldValue &field : outcome.written)
        check(!showsNonFinite(field.text), "a solver wrote nan or inf",
              input + QStringLiteral(" -> ") + field.field + QStringLiteral("=") + field.text);
    for (const Notice &notice : outcome.messages)
        check(!showsNonFinite(notice.text), "a solver's message shows nan or inf", input + QStringLiteral(" -> ") + notice.text);
    for (auto it = outcome.numbers.cbegin(); it != outcome.numbers.cend(); ++it)
        check(std::isfinite(it.value()), "a solver computed a non-finite number", input + QStringLiteral(" -> ") + it.key());
    return 0;
}
