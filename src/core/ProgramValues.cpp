/*
 * Holds the program's one set of shared values, built on the first call of app().
 */
#include "core/ProgramValues.h"

namespace kv {

Globals &app()
{
    static Globals globals;
    return globals;
}

QString CompanyLine(int index)
{
    const QStringList &lines = app().program.CompanyLines;
    return index >= 1 && index <= lines.size() ? lines[index - 1] : QString();
}

}  // namespace kv
