#include "calc/Regulator.h"
#include "core/NumberFormat.h"
#include "platform/AppError.h"
#include "tools/calc/CalcCommands.h"

namespace kv::calc {

// kelvane-calc regulator --model-id N --supply V [--vout V] [--standard]
//
// The entries are taken as the window leaves them when the user moves on
// (their magnitude as a plain number; a missing one reads as 0). A range
// warning goes to the error stream like a stop message, but the window still
// shows its results, so the emptied entry and the results are printed too and
// the status is 1.
int regulatorCommand(const QStringList &list, Streams io)
{
    const QString usage = QStringLiteral("regulator --model-id N --supply V [--vout V] [--standard]");
    const Arguments args = parseArguments(list, usage, {}, {QStringLiteral("model-id"), QStringLiteral("supply"), QStringLiteral("vout")},
                                          {QStringLiteral("standard")});
    refuseOverflow(args);
    RegulatorInput in;
    const QString id = args.option(QStringLiteral("model-id")).trimmed();
    in.modelSelected = !id.isEmpty();
    if (in.modelSelected) {
        bool whole = false;
        const int number = id.toInt(&whole);
        if (!whole)
            return printFailure(QStringLiteral("--model-id takes the whole-number ID of a regulator model"), io.err);
        in.row = DbCatalogue().regulator(number);
        if (!in.row)
            in.modelSelected = false;  // no such model: as if none was chosen
    }
    in.supplyText = NormalizedVoltageEntry(quantityOption(args, QStringLiteral("supply"), RegulatorVoltageUnit));
    in.outputText = NormalizedVoltageEntry(quantityOption(args, QStringLiteral("vout"), RegulatorVoltageUnit));

    const Outcome outcome = SolveRegulator(in, DbCatalogue());
    if (outcome.stopped)
        return printFailure(QStringLiteral("no result for these entries with this model"), io.err);
    if (outcome.numbers.isEmpty())
        return printOutcome(outcome, io);
    return printOutcome(outcome, io, RegulatorValueFields(outcome.numbers, args.flag(QStringLiteral("standard")), DbCatalogue()));
}

}  // namespace kv::calc
