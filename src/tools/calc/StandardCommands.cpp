#include "catalogue/StandardValues.h"
#include "core/NumberFormat.h"
#include "tools/calc/CalcCommands.h"

namespace kv::calc {

// kelvane-calc std-resistor VALUE
int standardResistorCommand(const QStringList &args, Streams io)
{
    const double value = ReadNumber(args.value(0));
    return printFields({{QStringLiteral("value"), NumberText(float(GetStandardResistor(value, false).toDouble()))},
                        {QStringLiteral("text"), GetStandardResistor(value, true).toString()}},
                       io.out);
}

// kelvane-calc std-capacitor VALUE [--kind N]
int standardCapacitorCommand(const QStringList &args, Streams io)
{
    const double value = ReadNumber(args.value(0));
    const double kindNumber = ReadNumber(option(args, QStringLiteral("kind")));
    const int kind = kindNumber >= 1 && kindNumber <= 3 ? int(kindNumber) : 0;  // anything else: any kind
    return printFields({{QStringLiteral("value"), NumberText(float(GetStandardCapacitor(value, kind, false).toDouble()))},
                        {QStringLiteral("text"), GetStandardCapacitor(value, kind, true).toString()}},
                       io.out);
}

}  // namespace kv::calc
