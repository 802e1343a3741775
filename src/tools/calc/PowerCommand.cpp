#include "calc/PowerSupply.h"
#include "core/NumberFormat.h"
#include "tools/calc/CalcCommands.h"

namespace kv::calc {

namespace {

// The arrangement the window would have selected for an ID: the row must exist
// and carry a description, as the entries of the window's list do.
bool selectArrangement(const Arguments &args, const QString &usage, PowerSupplyInput &in)
{
    if (args.option(QStringLiteral("arrangement-id")).isEmpty())
        return false;
    const std::optional<int> id =
        entryNumber(args, QStringLiteral("arrangement-id"), QStringLiteral("the ID of a catalogue arrangement"), usage);
    if (!id)
        return false;
    const std::optional<ArrangementRow> row = DbCatalogue().arrangement(*id);
    if (!row || row->description.isNull() || row->description.toString().isEmpty())
        return false;
    ReadPowerSupplyFactors(*row, in);
    return true;
}

}  // namespace

// kelvane-calc power --arrangement-id N --vac V --amps I
int powerCommand(const QStringList &list, Streams io)
{
    const QString usage = QStringLiteral("power --arrangement-id N --vac V --amps I");
    const Arguments args = parseArguments(list, usage, {}, {QStringLiteral("arrangement-id"), QStringLiteral("vac"), QStringLiteral("amps")});
    refuseOverflow(args);
    PowerSupplyInput in;
    in.arrangementSelected = selectArrangement(args, usage, in);
    // Read as the window reads txtSupplyVoltage and txtSupplyCurrent(0).
    in.vac = quantityOption(args, QStringLiteral("vac"), PowerVoltageUnit);
    in.iload = quantityOption(args, QStringLiteral("amps"), PowerCurrentUnit);
    return printOutcome(SolvePowerSupply(in, DbCatalogue()), io);
}

}  // namespace kv::calc
