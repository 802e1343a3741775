/*
 * Forwards internet reads and downloads to functions in a separately loaded module. Each wrapper
 * looks its function up on its first call and lets it fill an answer made here. Without the
 * function, the caller gets the default answer, with reached false and status 0.
 */
#include "platform/Internet.h"

#include "platform/Modules.h"

namespace kv {

namespace {

using ReadFunction = void (*)(const QString &, const InternetLimits &, InternetAnswer &);
using DownloadFunction = void (*)(const QString &, const QString &, const InternetLimits &, const DownloadProgress &, InternetAnswer &);

constexpr const char *NetworkModule = "kelvane_internet";

}  // namespace

InternetAnswer InternetRead(const QString &address, const InternetLimits &limits)
{
    // The static keeps the look-up's result for the whole run, null included, so a failed look-up
    // is not tried again.
    static const auto read = reinterpret_cast<ReadFunction>(ModuleFunction(NetworkModule, "kelvaneInternetRead"));
    InternetAnswer answer;
    if (read)
        read(address, limits, answer);
    return answer;
}

InternetAnswer InternetDownload(const QString &address, const QString &path, const DownloadProgress &progress, const InternetLimits &limits)
{
    // The cast hides signature mismatches from the compiler: here limits come before progress,
    // unlike in InternetDownload's own parameters.
    static const auto download = reinterpret_cast<DownloadFunction>(ModuleFunction(NetworkModule, "kelvaneInternetDownload"));
    InternetAnswer answer;
    if (download)
        download(address, path, limits, progress, answer);
    return answer;
}

}  // namespace kv
