#include "platform/Internet.h"

#include "platform/Modules.h"

namespace kv {

namespace {

using ReadFunction = void (*)(const QString &, int, InternetAnswer &);
using DownloadFunction = void (*)(const QString &, const QString &, int, const DownloadProgress &, InternetAnswer &);

constexpr const char *NetworkModule = "kelvane_internet";

}  // namespace

InternetAnswer InternetRead(const QString &address, int timeoutMs)
{
    static const auto read = reinterpret_cast<ReadFunction>(ModuleFunction(NetworkModule, "kelvaneInternetRead"));
    InternetAnswer answer;
    if (read)
        read(address, timeoutMs, answer);
    return answer;
}

InternetAnswer InternetDownload(const QString &address, const QString &path, const DownloadProgress &progress, int timeoutMs)
{
    static const auto download = reinterpret_cast<DownloadFunction>(ModuleFunction(NetworkModule, "kelvaneInternetDownload"));
    InternetAnswer answer;
    if (download)
        download(address, path, timeoutMs, progress, answer);
    return answer;
}

}  // namespace kv
