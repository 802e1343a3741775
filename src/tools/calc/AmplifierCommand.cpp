#include "calc/Amplifier.h"
#include "core/NumberFormat.h"
#include "tools/calc/CalcCommands.h"

#include <cmath>

namespace kv::calc {

// kelvane-calc amplifier [--transistor-type N] --vcc V --impedance-in OHMS
//   --impedance-out OHMS --beta B --hz-low HZ [--gain G]
int amplifierCommand(const QStringList &list, Streams io)
{
    const QString usage = QStringLiteral(
        "amplifier [--transistor-type 1|2] --vcc V --impedance-in OHMS --impedance-out OHMS --beta B --hz-low HZ [--gain G]");
    const Arguments args = parseArguments(list, usage, {},
                                          {QStringLiteral("transistor-type"), QStringLiteral("vcc"), QStringLiteral("impedance-in"),
                                           QStringLiteral("impedance-out"), QStringLiteral("beta"), QStringLiteral("hz-low"),
                                           QStringLiteral("gain")});
    refuseOverflow(args);
    AmplifierInput in;
    // The list's choice by its item data; no option (or another number) is no choice.
    if (args.has(QStringLiteral("transistor-type"))) {
        const double code = ReadNumber(args.option(QStringLiteral("transistor-type")));
        if (BaseEmitterDrop(int(code)) == 0 || code != std::floor(code))
            throw Failure{QStringLiteral("--transistor-type is 1 (Germanium) or 2 (Silicon); usage: ") + usage};
        in.transistorType = int(code);
    }
    in.vcc = args.option(QStringLiteral("vcc"));
    in.impedanceIn = args.option(QStringLiteral("impedance-in"));
    in.impedanceOut = args.option(QStringLiteral("impedance-out"));
    in.beta = args.option(QStringLiteral("beta"));
    in.hzLow = args.option(QStringLiteral("hz-low"));
    in.gain = args.option(QStringLiteral("gain"));
    return printOutcome(SolveAmplifier(in, DbCatalogue()), io);
}

}  // namespace kv::calc
