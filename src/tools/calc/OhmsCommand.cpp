#include "calculators/OhmsLaw.h"
#include "core/NumberFormat.h"
#include "tools/calc/CalcCommands.h"

namespace kv::calc {

// kelvane-calc ohms [--resistance R] [--voltage V] [--current I] [--power P]
int ohmsCommand(const QStringList &args, Streams io)
{
    OhmsLawInput in;
    const QString resistance = option(args, QStringLiteral("resistance"), &in.resistanceGiven);
    const QString voltage = option(args, QStringLiteral("voltage"), &in.voltageGiven);
    const QString current = option(args, QStringLiteral("current"), &in.currentGiven);
    const QString power = option(args, QStringLiteral("power"), &in.powerGiven);
    // An empty entry counts as not given, as an empty field does.
    in.resistanceGiven = in.resistanceGiven && !resistance.isEmpty();
    in.voltageGiven = in.voltageGiven && !voltage.isEmpty();
    in.currentGiven = in.currentGiven && !current.isEmpty();
    in.powerGiven = in.powerGiven && !power.isEmpty();
    in.resistance = ReadNumber(resistance);
    in.voltage = ReadNumber(voltage);
    in.current = ReadNumber(current);
    in.power = ReadNumber(power);
    const OhmsLawResult result = SolveOhmsLaw(in);
    if (!result.message.isEmpty())
        return printMessage(result.message, io.err);
    return printFields(result.written, io.out);
}

}  // namespace kv::calc
