#include "tools/calc/CalcCommands.h"

namespace kv::calc {

int regulatorCommand(const QStringList &, Streams io)
{
    return printMessage(QStringLiteral("This calculation is not available yet"), io.err);
}

}  // namespace kv::calc
