#include "calc/PowerSupply.h"
#include "core/NumberFormat.h"
#include "tools/calc/CalcCommands.h"

#include <cmath>
#include <limits>

namespace kv::calc {

namespace {

// The arrangement the window would have selected for an ID: the row must exist
// and carry a description, as the entries of the window's list do.
bool selectArrangement(const QString &idText, PowerSupplyInput &in)
{
    if (idText.isEmpty())
        return false;
    const double id = ReadNumber(idText);
    if (id != std::floor(id) || id < std::numeric_limits<qint32>::min() || id > std::numeric_limits<qint32>::max())
        return false;
    const std::optional<ArrangementRow> row = DbCatalogue().arrangement(qint32(id));
    if (!row || row->description.isNull() || row->description.toString().isEmpty())
        return false;
    ReadPowerSupplyFactors(*row, in);
    return true;
}

}  // namespace

// kelvane-calc power --arrangement-id N --vac V --amps I
int powerCommand(const QStringList &list, Streams io)
{
    const Arguments args = parseArguments(list, QStringLiteral("power --arrangement-id N --vac V --amps I"), {},
                                          {QStringLiteral("arrangement-id"), QStringLiteral("vac"), QStringLiteral("amps")});
    refuseOverflow(args);
    PowerSupplyInput in;
    in.arrangementSelected = selectArrangement(args.option(QStringLiteral("arrangement-id")), in);
    // Read as the window reads txtSupplyVoltage and txtSupplyCurrent(0).
    in.vac = ReadNumber(args.option(QStringLiteral("vac")));
    in.iload = ReadNumber(args.option(QStringLiteral("amps")));
    return printOutcome(SolvePowerSupply(in, DbCatalogue()), io);
}

}  // namespace kv::calc
