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

// A request for the newest copy, never one kept by a cache on the way.
QNetworkRequest freshRequest(const QUrl &url, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setTransferTimeout(timeoutMs);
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

}  // namespace

extern "C" Q_DECL_EXPORT void kelvaneInternetRead(const QString &address, int timeoutMs, kv::InternetAnswer &answer)
{
    answer = {};
    const QUrl url(address);
    if (!isWebAddress(url))
        return;
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.get(freshRequest(url, timeoutMs)));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    readStatus(reply.get(), answer);
    if (answer.reached)
        answer.body = reply->readAll();
}

extern "C" Q_DECL_EXPORT void kelvaneInternetDownload(const QString &address, const QString &path, int timeoutMs,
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
    std::unique_ptr<QNetworkReply> reply(manager.get(freshRequest(url, timeoutMs)));
    bool writeFailed = false;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] {
        const QByteArray data = reply->readAll();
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
    readStatus(reply.get(), answer);
    const QByteArray rest = reply->isOpen() ? reply->readAll() : QByteArray();
    if (file.write(rest) != rest.size())
        writeFailed = true;
    const bool complete = reply->error() == QNetworkReply::NoError && answer.succeeded() && !answer.cancelled && !writeFailed;
    if (!complete) {
        file.cancelWriting();
        if (answer.cancelled || writeFailed)
            answer.status = 0;
        return;
    }
    if (!file.commit())
        answer.status = 0;
}
