#include "calc/LedResistor.h"
#include "core/NumberFormat.h"
#include "tools/calc/CalcCommands.h"


namespace kv::calc {

namespace {

// The row of the LED the list would offer for this ID: a whole number naming a
// row with a description (the list leaves out rows without one); none when
// there is no such entry.
std::optional<LedRecord> listedLed(const Arguments &args, const QString &usage)
{
    const std::optional<int> id = entryNumber(args, QStringLiteral("led-id"), QStringLiteral("the ID of a catalogue LED"), usage);
    if (!id)
        return std::nullopt;
    std::optional<LedRecord> led = DbCatalogue().led(*id);
    if (led && led->description.toString().trimmed().isEmpty())
        return std::nullopt;
    return led;
}

}  // namespace

// kelvane-calc led --led-id N --supply V [--standard]
int ledCommand(const QStringList &list, Streams io)
{
    const QString usage = QStringLiteral("led --led-id N --supply V [--standard]");
    const Arguments args = parseArguments(list, usage, {}, {QStringLiteral("led-id"), QStringLiteral("supply")}, {QStringLiteral("standard")});
    refuseOverflow(args);
    const std::optional<LedRecord> led = listedLed(args, usage);
    const LedRecord row = led.value_or(LedRecord{});
    LedInput in;
    in.ledSelected = led.has_value();
    in.supply = quantityOption(args, QStringLiteral("supply"), LedSupplyUnit);
    in.volts = row.volts;
    in.amps = row.amps;
    in.showStandard = args.flag(QStringLiteral("standard"));
    return printOutcome(SolveLedResistor(in, DbCatalogue()), io);
}

}  // namespace kv::calc
