/*
 * Turns the command line into the entries of the amplifier calculation and prints the outcome.
 * Parsing, the overflow check and the reading of each entry come in that order, and a Failure from
 * one of them leaves before anything is calculated or printed.
 */
#include "calc/Amplifier.h"
#include "tools/calc/CalcCommands.h"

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
        const QString takes = QStringLiteral("1 (Germanium) or 2 (Silicon)");
        const std::optional<int> code = entryNumber(args, QStringLiteral("transistor-type"), takes, usage);
        // A fraction such as 1.5 comes back as nullopt and ends here, as does a code whose
        // base-emitter drop is 0. A number too large for an int has already thrown inside
        // entryNumber, with the same wording.
        if (!code || BaseEmitterDrop(*code) == 0)
            throw Failure{QStringLiteral("--transistor-type takes %1; usage: %2").arg(takes, usage)};
        in.transistorType = *code;
    }
    // An option left out arrives as empty text without a Failure, even one the usage shows as
    // required, and SolveAmplifier gets it like that.
    in.vcc = quantityOption(args, QStringLiteral("vcc"), AmplifierVoltageUnit);
    in.impedanceIn = quantityOption(args, QStringLiteral("impedance-in"), AmplifierImpedanceUnit);
    in.impedanceOut = quantityOption(args, QStringLiteral("impedance-out"), AmplifierImpedanceUnit);
    in.beta = quantityOption(args, QStringLiteral("beta"), AmplifierRatioUnit);
    in.hzLow = quantityOption(args, QStringLiteral("hz-low"), AmplifierFrequencyUnit);
    in.gain = quantityOption(args, QStringLiteral("gain"), AmplifierRatioUnit);
    return printOutcome(SolveAmplifier(in, DbCatalogue()), io);
}

}  // namespace kv::calc
