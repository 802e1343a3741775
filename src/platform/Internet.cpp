#include "platform/Internet.h"

#include <QCoreApplication>
#include <QLibrary>

namespace kv {

namespace {

using ReadFunction = void (*)(const QString &, int, InternetAnswer &);

// The network module, found in the library folders (the program's own first);
// null while it cannot be loaded.
ReadFunction readFunction()
{
    static ReadFunction function = nullptr;
    if (function)
        return function;
    for (const QString &folder : QCoreApplication::libraryPaths()) {
        QLibrary module(folder + QStringLiteral("/kelvane_internet"));
        if (module.load())
            function = reinterpret_cast<ReadFunction>(module.resolve("kelvaneInternetRead"));
        if (function)
            break;
    }
    return function;
}

}  // namespace

InternetAnswer InternetRead(const QString &address, int timeoutMs)
{
    InternetAnswer answer;
    if (ReadFunction read = readFunction())
        read(address, timeoutMs, answer);
    return answer;
}

}  // namespace kv
