#include "calc/Zener.h"
#include "tools/calc/CalcCommands.h"

namespace kv::calc {

// kelvane-calc zener --vcc V --vz V --wz MW --imin MA --imax MA [--tolerance 0|5|10|20]
//
// The entries are read as the window reads its fields; the tolerance is the
// item data of an entry of the window's list, 0 when not given (the window's
// first choice). A zener rated too low prints the zener current the window
// still shows, then its message, with status 1.
int zenerCommand(const QStringList &list, Streams io)
{
    const QString usage = QStringLiteral("zener --vcc V --vz V --wz MW --imin MA --imax MA [--tolerance 0|5|10|20]");
    const Arguments args = parseArguments(list, usage, {},
                                          {QStringLiteral("vcc"), QStringLiteral("vz"), QStringLiteral("wz"), QStringLiteral("imin"),
                                           QStringLiteral("imax"), QStringLiteral("tolerance")});
    refuseOverflow(args);
    ZenerInput in;
    in.vccText = quantityOption(args, QStringLiteral("vcc"), ZenerVoltageUnit);
    in.vzText = quantityOption(args, QStringLiteral("vz"), ZenerVoltageUnit);
    in.wzText = quantityOption(args, QStringLiteral("wz"), ZenerWattageUnit);
    in.iminText = quantityOption(args, QStringLiteral("imin"), ZenerCurrentUnit);
    in.imaxText = quantityOption(args, QStringLiteral("imax"), ZenerCurrentUnit);
    if (args.has(QStringLiteral("tolerance"))) {
        const QString tolerance = args.option(QStringLiteral("tolerance")).trimmed();
        bool listed = false;
        for (const ZenerTolerance &entry : ZenerTolerances())
            if (tolerance == QString::number(entry.percent)) {
                in.tolerance = entry.percent;
                listed = true;
            }
        if (!listed)
            throw Failure{QStringLiteral("--tolerance takes 0, 5, 10 or 20; usage: ") + usage};
    }
    return printOutcome(SolveZener(in, DbCatalogue()), io);
}

}  // namespace kv::calc
