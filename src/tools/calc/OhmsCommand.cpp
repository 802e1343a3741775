#include "calc/OhmsLaw.h"
#include "core/NumberFormat.h"
#include "tools/calc/CalcCommands.h"

namespace kv::calc {

// kelvane-calc ohms [--resistance R] [--voltage V] [--current I] [--power P]
int ohmsCommand(const QStringList &list, Streams io)
{
    const Arguments args = parseArguments(list, QStringLiteral("ohms [--resistance R] [--voltage V] [--current I] [--power P]"), {},
                                          {QStringLiteral("resistance"), QStringLiteral("voltage"), QStringLiteral("current"),
                                           QStringLiteral("power")});
    refuseOverflow(args);
    OhmsLawInput in;
    // An empty entry counts as not given, as an empty field does.
    const auto entry = [&args](const char *name, bool &given) {
        const QString text = args.option(QLatin1String(name));
        given = !text.isEmpty();
        return ReadNumber(text);
    };
    in.resistance = entry("resistance", in.resistanceGiven);
    in.voltage = entry("voltage", in.voltageGiven);
    in.current = entry("current", in.currentGiven);
    in.power = entry("power", in.powerGiven);
    return printOutcome(SolveOhmsLaw(in, DbCatalogue()), io);
}

}  // namespace kv::calc
