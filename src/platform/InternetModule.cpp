// The network side of InternetRead, a module of its own: the program loads it
// (and the network library with it) only when it first reads an address.
#include "platform/Internet.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

extern "C" Q_DECL_EXPORT void kelvaneInternetRead(const QString &address, int timeoutMs, kv::InternetAnswer &answer)
{
    answer = {};
    const QUrl url(address);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // The newest copy, never one kept by a cache on the way.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        answer.reached = true;
        answer.status = status.toInt();
        answer.body = reply->readAll();
    }
    delete reply;
}
