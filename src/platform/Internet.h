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

    bool notFound() const { return status == 404 || status == 410; }
    bool succeeded() const { return status >= 200 && status < 300; }
};

// How long a request may wait for data before it is given up (milliseconds).
inline constexpr int InternetTimeout = 30000;

// Called as a download goes on, with the bytes received and the bytes expected
// (-1 while unknown); returning false cancels the download.
using DownloadProgress = std::function<bool(qint64 received, qint64 total)>;

// The answer of the server at `address`, asking for its newest copy.
InternetAnswer InternetRead(const QString &address, int timeoutMs = InternetTimeout);

// Downloads `address` into the file `path`, asking for the newest copy. The file
// appears only once the whole answer has come with a success status; a failed or
// cancelled download leaves no file.
InternetAnswer InternetDownload(const QString &address, const QString &path, const DownloadProgress &progress = {},
                                int timeoutMs = InternetTimeout);

}  // namespace kv
