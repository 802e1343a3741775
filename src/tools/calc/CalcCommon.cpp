#include "tools/calc/CalcCommands.h"

namespace kv::calc {

QString option(const QStringList &args, const QString &name, bool *found)
{
    const qsizetype at = args.indexOf(QStringLiteral("--") + name);
    if (found)
        *found = at >= 0 && at + 1 < args.size();
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
}

bool flag(const QStringList &args, const QString &name)
{
    return args.contains(QStringLiteral("--") + name);
}

int printFields(const FieldValues &fields, QTextStream &out)
{
    for (const FieldValue &f : fields)
        out << f.field << '\t' << f.text << '\n';
    return 0;
}

int printMessage(const QString &message, QTextStream &err)
{
    err << message << '\n';
    return 1;
}

}  // namespace kv::calc
