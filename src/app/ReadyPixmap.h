// Pictures drawn at build time, read as they are.
#pragma once

#include <QImageReader>
#include <QPixmap>

namespace kv {

// A PNG picture of the program's resources. The format is named and not
// guessed, so that reading it never loads the image format plug-ins.
inline QPixmap ReadyPixmap(const QString &resource)
{
    QImageReader reader(resource, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

}  // namespace kv
