/*
 * Reduces timings to summary figures, and tries display numbers in turn until a private Xvfb comes
 * up, which keeps running in the caller's QProcess.
 */
#include "BenchSupport.h"

#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>

namespace kv::bench {

Figures figures(std::vector<double> values)
{
    if (values.empty())
        return {};
    // Sorts its own copy: 4, 1, 9, 2 becomes 1, 2, 4, 9, with median (2 + 4) / 2 = 3.
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

QString startXvfb(QProcess &server, int firstDisplay)
{
    for (int n = firstDisplay; n < firstDisplay + 29; ++n) {
        if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            continue;
        server.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                              QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24")});
        // A missing Xvfb would fail the same way at every number.
        if (!server.waitForStarted(5000))
            return {};
        // Waits about 5 s for the socket, less if the server exits.
        for (int i = 0; i < 100 && server.state() == QProcess::Running; ++i) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                return QStringLiteral(":%1").arg(n);
            QThread::msleep(50);
        }
        // The next number reuses this QProcess, which cannot start again while still running.
        server.kill();
        server.waitForFinished();
    }
    return {};
}

}  // namespace kv::bench
