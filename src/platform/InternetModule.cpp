// The network side of InternetRead and InternetDownload, a module of its own:
// the program loads it (and the network library with it) only when it first
// reads an address.
#include "platform/Internet.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace {

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// A request for the newest copy, never one kept by a cache on the way, and
// redirected only within the same site.
QNetworkRequest freshRequest(const QUrl &url, int silenceMs)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setTransferTimeout(silenceMs);
    return request;
}

void readStatus(QNetworkReply *reply, kv::InternetAnswer &answer)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        answer.reached = true;
        answer.status = status.toInt();
    }
}

// Watches a reply against the limits: an answer announced or grown beyond the
// size bound, a request past the time bound, or a redirect to another site
// gives it up with the reason in answer.refusal.
class LimitWatch
{
public:
    LimitWatch(QNetworkReply *reply, const kv::InternetLimits &limits, kv::InternetAnswer &answer)
        : m_reply(reply), m_limits(limits), m_answer(answer)
    {
        m_sizeWatch = QObject::connect(reply, &QNetworkReply::metaDataChanged, [this] {
            const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && m_limits.mostBytes > 0 && length.toLongLong() > m_limits.mostBytes)
                refuse(QStringLiteral("the answer is larger than %1 bytes").arg(m_limits.mostBytes));
        });
        if (limits.totalMs > 0) {
            m_clock.setSingleShot(true);
            QObject::connect(&m_clock, &QTimer::timeout, [this] {
                refuse(QStringLiteral("the answer took longer than %1 s").arg(m_limits.totalMs / 1000.0));
            });
            m_clock.start(limits.totalMs);
        }
    }

    ~LimitWatch() { QObject::disconnect(m_sizeWatch); }
    LimitWatch(const LimitWatch &) = delete;
    LimitWatch &operator=(const LimitWatch &) = delete;

    // Counts bytes taken from the reply; false (and the reply given up) past the bound.
    bool take(qint64 bytes)
    {
        m_taken += bytes;
        if (m_limits.mostBytes > 0 && m_taken > m_limits.mostBytes)
            refuse(QStringLiteral("the answer is larger than %1 bytes").arg(m_limits.mostBytes));
        return m_answer.refusal.isEmpty();
    }

    bool refused() const { return !m_answer.refusal.isEmpty(); }

    // Once finished: a redirect to another site is not followed, and the answer
    // that asked for it is refused too.
    void finished()
    {
        if (m_reply->error() == QNetworkReply::InsecureRedirectError && !refused())
            m_answer.refusal = QStringLiteral("it sends the request on to another site");
    }

private:
    void refuse(const QString &why)
    {
        if (refused())
            return;
        m_answer.refusal = why;
        if (!m_reply->isFinished())
            m_reply->abort();
    }

    QNetworkReply *m_reply;
    const kv::InternetLimits &m_limits;
    kv::InternetAnswer &m_answer;
    QTimer m_clock;
    QMetaObject::Connection m_sizeWatch;
    qint64 m_taken = 0;
};

// A refused answer counts as none: nothing of it is used.
void dropRefused(kv::InternetAnswer &answer)
{
    answer.reached = false;
    answer.status = 0;
    answer.body.clear();
}

}  // namespace

extern "C" Q_DECL_EXPORT void kelvaneInternetRead(const QString &address, const kv::InternetLimits &limits, kv::InternetAnswer &answer)
{
    answer = {};
    const QUrl url(address);
    if (!isWebAddress(url))
        return;
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.get(freshRequest(url, limits.silenceMs)));
    LimitWatch watch(reply.get(), limits, answer);
    QByteArray body;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] {
        const QByteArray data = reply->readAll();
        if (watch.take(data.size()))
            body += data;
    });
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    watch.finished();
    readStatus(reply.get(), answer);
    if (answer.reached && !watch.refused()) {
        const QByteArray rest = reply->readAll();
        if (watch.take(rest.size()))
            answer.body = body + rest;
    }
    if (watch.refused())
        dropRefused(answer);
}

extern "C" Q_DECL_EXPORT void kelvaneInternetDownload(const QString &address, const QString &path, const kv::InternetLimits &limits,
                                                      const kv::DownloadProgress &progress, kv::InternetAnswer &answer)
{
    answer = {};
    const QUrl url(address);
    if (!isWebAddress(url))
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.get(freshRequest(url, limits.silenceMs)));
    // Streamed to the file: no more than this waits in memory.
    reply->setReadBufferSize(1024 * 1024);
    LimitWatch watch(reply.get(), limits, answer);
    bool writeFailed = false;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] {
        const QByteArray data = reply->readAll();
        if (!watch.take(data.size()))
            return;
        if (file.write(data) != data.size() && !writeFailed) {
            writeFailed = true;
            reply->abort();
        }
    });
    // The progress is told as data comes and every tenth of a second, so a
    // cancel is noticed at once even while the server sends nothing.
    qint64 received = 0;
    qint64 total = -1;
    const auto tell = [&] {
        if (progress && !answer.cancelled && !reply->isFinished() && !progress(received, total)) {
            answer.cancelled = true;
            reply->abort();
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, [&](qint64 bytes, qint64 expected) {
        received = bytes;
        total = expected;
        tell();
    });
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, tell);
    ticker.start(100);
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    ticker.stop();
    watch.finished();
    readStatus(reply.get(), answer);
    const QByteArray rest = reply->isOpen() ? reply->readAll() : QByteArray();
    if (watch.take(rest.size()) && file.write(rest) != rest.size())
        writeFailed = true;
    const bool complete =
        reply->error() == QNetworkReply::NoError && answer.succeeded() && !answer.cancelled && !writeFailed && !watch.refused();
    if (!complete) {
        file.cancelWriting();
        if (answer.cancelled || writeFailed || watch.refused())
            answer.status = 0;
        return;
    }
    if (!file.commit())
        answer.status = 0;
}
