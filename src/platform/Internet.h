// Reading an internet address, synchronously with a time-out and never from a
// cache: the window events keep running while it waits.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace kv {

struct InternetAnswer
{
    bool reached = false;    // the server answered (any HTTP status)
    int status = 0;          // the HTTP status code; 0 when not reached
    QByteArray body;         // what the server sent, error pages included (not for downloads)
    bool cancelled = false;  // a download the user cancelled
    QString refusal;         // why an answer was given up: too large, too slow, sent elsewhere

    bool notFound() const { return status == 404 || status == 410; }
    bool succeeded() const { return status >= 200 && status < 300; }
};

// How long a request may wait for data before it is given up (milliseconds).
inline constexpr int InternetTimeout = 30000;

// What a request may take. A server that is slow on purpose or sends without
// end is given up; a redirect is followed only to the same scheme, host and port.
struct InternetLimits
{
    int silenceMs = InternetTimeout;  // the longest wait for more data
    int totalMs = 0;                  // the longest the whole request may take; 0 for no bound
    qint64 mostBytes = 0;             // the most the answer may bring; 0 for no bound
};

// A read of a short text (a description, notes): a few kilobytes, within 15 s.
inline constexpr InternetLimits ReadLimits{InternetTimeout, 15000, 64 * 1024};
// A download the user watches and may cancel: at most 256 MiB.
inline constexpr InternetLimits DownloadLimits{InternetTimeout, 0, 256LL * 1024 * 1024};

// Called as a download goes on, with the bytes received and the bytes expected
// (-1 while unknown); returning false cancels the download.
using DownloadProgress = std::function<bool(qint64 received, qint64 total)>;

// The answer of the server at `address`, asking for its newest copy.
InternetAnswer InternetRead(const QString &address, const InternetLimits &limits = ReadLimits);

// Downloads `address` into the file `path`, asking for the newest copy. The file
// appears only once the whole answer has come with a success status; a failed or
// cancelled download leaves no file.
InternetAnswer InternetDownload(const QString &address, const QString &path, const DownloadProgress &progress = {},
                                const InternetLimits &limits = DownloadLimits);

}  // namespace kv
