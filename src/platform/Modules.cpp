#include "platform/Modules.h"

#include <QCoreApplication>
#include <QLibrary>

namespace kv {

QFunctionPointer ModuleFunction(const char *module, const char *symbol)
{
    for (const QString &folder : QCoreApplication::libraryPaths()) {
        // A loaded library stays loaded; QLibrary only counts its users.
        QLibrary library(folder + QLatin1Char('/') + QLatin1String(module));
        if (!library.load())
            continue;
        if (QFunctionPointer function = library.resolve(symbol))
            return function;
    }
    return nullptr;
}

}  // namespace kv
