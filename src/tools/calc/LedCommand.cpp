#include "calculators/LedResistor.h"
#include "core/NumberFormat.h"
#include "tools/calc/CalcCommands.h"

#include <cmath>
#include <limits>

namespace kv::calc {

namespace {

// The row of the LED the list would offer for this ID: a whole number naming a
// row with a description (the list leaves out rows without one). The result
// stays closed when there is no such entry.
Recordset listedLed(const QString &idText)
{
    const double id = ReadNumber(idText);
    if (id != std::floor(id) || id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max())
        return {};
    try {
        Recordset rs = OpenLEDRecord(int(id));
        if (rs.field(QStringLiteral("Description")).toString().trimmed().isEmpty())
            return {};
        return rs;
    } catch (const AppError &e) {
        if (e.number() != err::NoCurrentRow)
            throw;
        return {};
    }
}

}  // namespace

// kelvane-calc led --led-id N --supply V [--standard]
int ledCommand(const QStringList &list, Streams io)
{
    const Arguments args = parseArguments(list, QStringLiteral("led --led-id N --supply V [--standard]"), {},
                                          {QStringLiteral("led-id"), QStringLiteral("supply")}, {QStringLiteral("standard")});
    refuseOverflow(args);
    const Recordset led = listedLed(args.option(QStringLiteral("led-id")));
    const LedRecord row = ReadLedRecord(led);
    LedInput in;
    in.ledSelected = led.isOpen();
    in.supply = ReadNumber(args.option(QStringLiteral("supply")));
    in.volts = row.volts;
    in.amps = row.amps;
    in.showStandard = args.flag(QStringLiteral("standard"));
    const LedResult result = CalcLedResistor(in, CatalogueParts());
    if (!result.message.isEmpty())
        return printMessage(result.message, io.err);
    if (result.stopped) {
        printFields(result.written, io.out);
        return printFailure(stoppedReason(!result.written.isEmpty()), io.err);
    }
    return printResults(result.written, io);
}

}  // namespace kv::calc
