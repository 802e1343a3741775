#include "windows/Pictures.h"

#include "core/ErrorHandler.h"
#include "core/ProgramValues.h"
#include "platform/Files.h"

#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>

namespace kv {

QString PictureFile(const QString &fileName)
{
    if (fileName.isEmpty())
        return {};
    const ProgramValues &p = app().program;
    const QString folder = p.DebugMode ? p.ProgramFolder + QStringLiteral("Graphics/") : p.ProgramFolder;
    for (const char *extension : {".GIF", ".BMP", ".JPG", ".PNG", ".SVG"}) {
        const QString name = fileName + QLatin1String(extension);
        if (FileExists(folder, name))
            return FindFile(folder, name);
    }
    return {};
}

bool ShowPicture(QLabel *image, const QVariant &fileName)
{
    bool shown = false;
    ErrorBoundary(IgnoreError, [&] {
        const QString file = fileName.isNull() ? QString() : PictureFile(fileName.toString());
        if (file.isEmpty()) {
            image->clear();
            image->hide();
            return;
        }
        // The box is the place the window gives the picture; the picture keeps its proportions.
        const QSize box = image->size().isValid() && !image->size().isEmpty() ? image->size() : image->sizeHint();
        const qreal scale = image->devicePixelRatioF();
        QPixmap picture;
        if (file.endsWith(QLatin1String(".SVG"), Qt::CaseInsensitive)) {
            QSvgRenderer renderer(file);
            QSizeF natural = renderer.defaultSize();
            natural.scale(box, Qt::KeepAspectRatio);
            picture = QPixmap((natural * scale).toSize());
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            renderer.render(&painter);
        } else {
            picture.load(file);
            picture = picture.scaled(box * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        picture.setDevicePixelRatio(scale);
        image->setScaledContents(false);
        image->setAlignment(Qt::AlignCenter);
        image->setPixmap(picture);
        image->show();
        shown = true;
    });
    return shown;
}

}  // namespace kv
