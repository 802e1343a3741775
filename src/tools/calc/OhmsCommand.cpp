#include "calc/OhmsLaw.h"
#include "tools/calc/CalcCommands.h"

namespace kv::calc {

// kelvane-calc ohms [--resistance R] [--voltage V] [--current I] [--power P]
int ohmsCommand(const QStringList &list, Streams io)
{
    const Arguments args = parseArguments(list, QStringLiteral("ohms [--resistance R] [--voltage V] [--current I] [--power P]"), {},
                                          {QStringLiteral("resistance"), QStringLiteral("voltage"), QStringLiteral("current"),
                                           QStringLiteral("power")});
    refuseOverflow(args);
    // An empty entry counts as not given, as an empty field does.
    OhmsLawInput in;
    in.resistance = quantityOption(args, QStringLiteral("resistance"), OhmsResistanceUnit);
    in.voltage = quantityOption(args, QStringLiteral("voltage"), OhmsVoltageUnit);
    in.current = quantityOption(args, QStringLiteral("current"), OhmsCurrentUnit);
    in.power = quantityOption(args, QStringLiteral("power"), OhmsPowerUnit);
    return printOutcome(SolveOhmsLaw(in, DbCatalogue()), io);
}

}  // namespace kv::calc
