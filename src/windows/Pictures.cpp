#include "windows/Pictures.h"

#include "core/ErrorHandler.h"
#include "core/ProgramValues.h"
#include "platform/Files.h"
#include "reports/Schematic.h"

#include <QFile>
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

namespace {

// The SVG fitted into `box`, keeping its proportions, at the screen's pixel ratio.
QPixmap renderSvg(QSvgRenderer &renderer, QSize box, qreal scale)
{
    QSizeF natural = renderer.defaultSize();
    natural.scale(box, Qt::KeepAspectRatio);
    QPixmap picture((natural * scale).toSize());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    return picture;
}

QSize boxOf(const QLabel *image)
{
    return image->size().isValid() && !image->size().isEmpty() ? image->size() : image->sizeHint();
}

void showPixmap(QLabel *image, QPixmap picture, qreal scale)
{
    picture.setDevicePixelRatio(scale);
    image->setScaledContents(false);
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(picture);
    image->show();
}

}  // namespace

void ShowSchematic(QLabel *image, const QString &resource, const QMap<QString, QString> &values)
{
    ErrorBoundary(IgnoreError, [&] {
        QSvgRenderer renderer(SchematicSvg(resource, values));
        if (!renderer.isValid()) {
            image->clear();
            return;
        }
        const qreal scale = image->devicePixelRatioF();
        showPixmap(image, renderSvg(renderer, boxOf(image), scale), scale);
    });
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
        const QSize box = boxOf(image);
        const qreal scale = image->devicePixelRatioF();
        QPixmap picture;
        if (file.endsWith(QLatin1String(".SVG"), Qt::CaseInsensitive)) {
            QSvgRenderer renderer(file);
            picture = renderSvg(renderer, box, scale);
        } else {
            picture.load(file);
            picture = picture.scaled(box * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        showPixmap(image, picture, scale);
        shown = true;
    });
    return shown;
}

}  // namespace kv
