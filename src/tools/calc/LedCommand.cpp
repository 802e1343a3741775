#include "calc/LedResistor.h"
#include "core/NumberFormat.h"
#include "tools/calc/CalcCommands.h"

#include <cmath>
#include <limits>

namespace kv::calc {

namespace {

// The row of the LED the list would offer for this ID: a whole number naming a
// row with a description (the list leaves out rows without one); none when
// there is no such entry.
std::optional<LedRecord> listedLed(const QString &idText)
{
    const double id = ReadNumber(idText);
    if (id != std::floor(id) || id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max())
        return std::nullopt;
    std::optional<LedRecord> led = DbCatalogue().led(int(id));
    if (led && led->description.toString().trimmed().isEmpty())
        return std::nullopt;
    return led;
}

}  // namespace

// kelvane-calc led --led-id N --supply V [--standard]
int ledCommand(const QStringList &list, Streams io)
{
    const Arguments args = parseArguments(list, QStringLiteral("led --led-id N --supply V [--standard]"), {},
                                          {QStringLiteral("led-id"), QStringLiteral("supply")}, {QStringLiteral("standard")});
    refuseOverflow(args);
    const std::optional<LedRecord> led = listedLed(args.option(QStringLiteral("led-id")));
    const LedRecord row = led.value_or(LedRecord{});
    LedInput in;
    in.ledSelected = led.has_value();
    in.supply = ReadNumber(args.option(QStringLiteral("supply")));
    in.volts = row.volts;
    in.amps = row.amps;
    in.showStandard = args.flag(QStringLiteral("standard"));
    return printOutcome(SolveLedResistor(in, DbCatalogue()), io);
}

}  // namespace kv::calc
