#include "calculators/Regulator.h"
#include "core/NumberFormat.h"
#include "core/AppError.h"
#include "tools/calc/CalcCommands.h"

namespace kv::calc {

// kelvane-calc regulator --model-id N --supply V [--vout V] [--standard]
//
// The entries are taken as the window leaves them when the user moves on
// (their magnitude as a plain number; a missing one reads as 0). A range
// warning goes to the error stream like a stop message, but the window still
// shows its results, so the emptied entry and the results are printed too and
// the status is 1.
int regulatorCommand(const QStringList &args, Streams io)
{
    RegulatorInput in;
    bool given = false;
    const QString id = option(args, QStringLiteral("model-id"), &given).trimmed();
    in.modelSelected = given && !id.isEmpty();
    if (in.modelSelected) {
        bool whole = false;
        const int number = id.toInt(&whole);
        if (!whole) {
            io.err << "kelvane-calc: --model-id takes the whole-number ID of a regulator model\n";
            return 2;
        }
        try {
            in.row = OpenRegulator(number);
        } catch (const AppError &e) {
            if (e.number() != err::NoCurrentRow)
                throw;
            in.modelSelected = false;  // no such model: as if none was chosen
        }
    }
    in.supplyText = NormalizedVoltageEntry(option(args, QStringLiteral("supply")));
    in.outputText = NormalizedVoltageEntry(option(args, QStringLiteral("vout")));

    const RegulatorResult result = SolveRegulator(in);
    if (result.stop == RegulatorResult::Stop::Quiet) {
        io.err << "kelvane-calc: no result for these entries with this model\n";
        return 2;
    }
    if (result.stop != RegulatorResult::Stop::None)
        return printMessage(result.message, io.err);

    FieldValues fields;
    int status = 0;
    if (!result.outputWarning.isEmpty()) {
        status = printMessage(result.outputWarning, io.err);
        fields.push_back({QStringLiteral("txtMaxVOut"), QString()});
    }
    if (!result.supplyWarning.isEmpty()) {
        status = printMessage(result.supplyWarning, io.err);
        fields.push_back({QStringLiteral("txtSupplyVoltage"), QString()});
    }
    fields += result.written;
    fields += RegulatorValueFields(result.values, flag(args, QStringLiteral("standard")));
    printFields(fields, io.out);
    return status;
}

}  // namespace kv::calc
