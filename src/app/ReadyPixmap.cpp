#include "app/ReadyPixmap.h"

#include <QHash>
#include <QImageReader>
#include <QMutex>

#include <future>

namespace kv {
namespace {

QImage readPicture(const QString &resource)
{
    QImageReader reader(resource, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// Pictures being read ahead, by resource. Only images cross threads: a pixmap
// belongs to the thread of the windows.
struct Ahead
{
    QMutex mutex;
    QHash<QString, std::shared_future<QImage>> reading;
};

Ahead &ahead()
{
    static Ahead pictures;
    return pictures;
}

}  // namespace

void StartReadingPicture(const QString &resource)
{
    Ahead &pictures = ahead();
    QMutexLocker lock(&pictures.mutex);
    if (!pictures.reading.contains(resource))
        pictures.reading.insert(resource, std::async(std::launch::async, readPicture, resource).share());
}

QPixmap ReadyPixmap(const QString &resource)
{
    std::shared_future<QImage> started;
    {
        Ahead &pictures = ahead();
        QMutexLocker lock(&pictures.mutex);
        started = pictures.reading.take(resource);
    }
    QImage image = started.valid() ? started.get() : readPicture(resource);
    return QPixmap::fromImage(std::move(image));
}

}  // namespace kv
