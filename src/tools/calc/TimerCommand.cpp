/*
 * Runs the timer calculation from the command line. The options are parsed and checked for
 * overflow, the limits come from the catalogue, and the entries go as text into one TimerInput,
 * which SolveTimer works out and printOutcome prints. Bad choices end the command early by
 * throwing Failure with a message.
 */
#include "calc/Timer.h"
#include "tools/calc/CalcCommands.h"

#include <cmath>

namespace kv::calc {

// kelvane-calc timer --calculation-type 1|2|3 [--hz F] [--c1 UF] [--r1 OHMS] [--r2 OHMS] [--duty PERCENT]
//                    [--tolerance PERCENT] [--capacitors UF]
//
// The entries are read as the window reads its fields, with the limits of the
// catalogue's timer row. Type 3 takes the capacitor from the list the window
// offers for the frequency, by its value in microfarads.
int timerCommand(const QStringList &list, Streams io)
{
    const QString usage = QStringLiteral("timer --calculation-type 1|2|3 [--hz F] [--c1 UF] [--r1 OHMS] [--r2 OHMS] [--duty PERCENT] "
                                         "[--tolerance PERCENT] [--capacitors UF]");
    const Arguments args = parseArguments(list, usage, {},
                                          {QStringLiteral("calculation-type"), QStringLiteral("hz"), QStringLiteral("c1"),
                                           QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("duty"),
                                           QStringLiteral("tolerance"), QStringLiteral("capacitors")});
    refuseOverflow(args);
    const DbCatalogue catalogue;
    // The range goes into the input before the entries, because the capacitor list of type 3 is
    // worked out from it as well.
    const std::optional<TimerRange> range = TimerRangeOf(catalogue.timerLimits());
    if (!range)
        throw Failure{QStringLiteral("the catalogue has no usable timer limits")};
    TimerInput in;
    in.range = *range;
    if (args.has(QStringLiteral("calculation-type"))) {
        // The trimmed text is compared with each code written out, so " 2 " is taken but "2.0" and
        // "02" are not.
        const QString type = args.option(QStringLiteral("calculation-type")).trimmed();
        for (const TimerCalculationType &entry : TimerCalculationTypes())
            if (type == QString::number(entry.code))
                in.type = entry.code;
        if (in.type == 0)
            throw Failure{QStringLiteral("--calculation-type takes 1, 2 or 3; usage: ") + usage};
    }
    in.hzText = quantityOption(args, QStringLiteral("hz"), TimerFrequencyUnit);
    in.c1Text = quantityOption(args, QStringLiteral("c1"), TimerCapacitorUnit);
    in.r1Text = quantityOption(args, QStringLiteral("r1"), TimerResistorUnit);
    in.r2Text = quantityOption(args, QStringLiteral("r2"), TimerResistorUnit);
    in.dutyText = quantityOption(args, QStringLiteral("duty"), TimerPercentUnit);
    in.toleranceText = quantityOption(args, QStringLiteral("tolerance"), TimerPercentUnit);
    if (in.type == 3) {
        // A --c1 entry does not count for type 3: the capacitor comes from --capacitors or stays
        // empty.
        in.c1Text.clear();
        if (args.has(QStringLiteral("capacitors"))) {
            const std::optional<double> wanted = ReadQuantity(args.option(QStringLiteral("capacitors")), TimerCapacitorUnit);
            // The list depends on the frequency, so hzText must be filled before this point.
            const QVector<double> choices = TimerCapacitorChoices(in.hzText, in.range, catalogue);
            // The match is relative, to absorb rounding: for a choice of 0.5 the value may be off
            // by 5e-10. The text kept is the choice's own, not what was typed.
            for (const double choice : choices)
                if (wanted && std::fabs(choice - *wanted) <= choice * 1e-9)
                    in.c1Text = TimerCapacitorText(choice);
            // Still empty means no match, which includes a value that could not be read; the
            // message then lists what is offered.
            if (in.c1Text.isEmpty()) {
                QStringList offered;
                for (const double choice : choices)
                    offered << TimerCapacitorText(choice);
                throw Failure{QStringLiteral("--capacitors takes a capacitor of the list for this frequency: ")
                              + (offered.isEmpty() ? QStringLiteral("(none)") : offered.join(QLatin1Char(' ')))};
            }
        }
    }
    return printOutcome(SolveTimer(in, catalogue), io);
}

}  // namespace kv::calc
