// Reading an internet address, synchronously with a time-out and never from a
// cache: the window events keep running while it waits.
#pragma once

#include <QByteArray>
#include <QString>

namespace kv {

struct InternetAnswer
{
    bool reached = false;  // the server answered (any HTTP status)
    int status = 0;        // the HTTP status code; 0 when not reached
    QByteArray body;       // what the server sent, error pages included

    bool notFound() const { return status == 404 || status == 410; }
};

// How long a request may wait for data before it is given up (milliseconds).
inline constexpr int InternetTimeout = 30000;

// The answer of the server at `address`, asking for its newest copy.
InternetAnswer InternetRead(const QString &address, int timeoutMs = InternetTimeout);

}  // namespace kv
