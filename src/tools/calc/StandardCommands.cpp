#include "calc/StandardValues.h"
#include "calc/Catalogue.h"
#include "core/NumberFormat.h"
#include "tools/calc/CalcCommands.h"

namespace kv::calc {

namespace {

// A catalogue value is held in single precision and written as such ("0.47");
// a requested value given back without a part keeps all its digits.
QString valueText(double value)
{
    const float single = float(value);
    return double(single) == value ? NumberText(single) : NumberText(value);
}

}  // namespace

// kelvane-calc std-resistor OHMS
int standardResistorCommand(const QStringList &list, Streams io)
{
    const Arguments args = parseArguments(list, QStringLiteral("std-resistor OHMS"), {QStringLiteral("OHMS")}, {});
    refuseOverflow(args);
    const double value = quantityValue(args.values[0], QStringLiteral("OHMS"), Ohms);
    return printResults({{QStringLiteral("value"), valueText(DbCatalogue().standardResistor(value, false).toDouble())},
                         {QStringLiteral("text"), DbCatalogue().standardResistor(value, true).toString()}},
                        io);
}

// kelvane-calc std-capacitor MICROFARADS [--kind N]
int standardCapacitorCommand(const QStringList &list, Streams io)
{
    const Arguments args = parseArguments(list, QStringLiteral("std-capacitor MICROFARADS [--kind 1|2|3]"), {QStringLiteral("MICROFARADS")},
                                          {QStringLiteral("kind")});
    refuseOverflow(args);
    const double value = quantityValue(args.values[0], QStringLiteral("MICROFARADS"), Microfarads);
    const double kindNumber = ReadNumber(args.option(QStringLiteral("kind")));
    const int kind = kindNumber >= 1 && kindNumber <= 3 ? int(kindNumber) : 0;  // anything else: any kind
    return printResults({{QStringLiteral("value"), valueText(DbCatalogue().standardCapacitor(value, kind, false).toDouble())},
                         {QStringLiteral("text"), DbCatalogue().standardCapacitor(value, kind, true).toString()}},
                        io);
}

}  // namespace kv::calc
