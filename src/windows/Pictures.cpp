/*
 * Finds a component picture by its bare name and shows it, or a schematic, in a label. Both kinds
 * end in a PictureFit, which holds the source, either an SVG renderer or the original bitmap, and
 * makes a new pixmap from it when the source is set and when the label is resized.
 */
#include "windows/Pictures.h"

#include "core/ErrorHandler.h"
#include "core/ProgramValues.h"
#include "platform/Files.h"
#include "reports/Schematic.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>

#include <memory>

namespace kv {

QString PictureFile(const QString &fileName)
{
    if (fileName.isEmpty())
        return {};
    const ProgramValues &p = app().program;
    const QString folder = p.DebugMode ? p.ProgramFolder + QStringLiteral("Graphics/") : p.ProgramFolder;
    // The order decides when a name has several files: with both R1.GIF and R1.SVG present, the
    // GIF is returned.
    for (const char *extension : {".GIF", ".BMP", ".JPG", ".PNG", ".SVG"}) {
        const QString name = fileName + QLatin1String(extension);
        if (FileExists(folder, name))
            return FindFile(folder, name);
    }
    return {};
}

namespace {

// Keeps the picture of one label fitted into the label's box: drawn anew, at
// the screen's pixel ratio, whenever the box changes size. A drawing is drawn
// at the new size; a bitmap is scaled from the original, never from a copy
// already scaled.
class PictureFit : public QObject
{
public:
    explicit PictureFit(QLabel *label)
        : QObject(label), m_label(label)
    {
        // The label is also the parent, so this object is deleted with the label it watches.
        label->installEventFilter(this);
        // The pixmap already has its final size; scaling by the label would stretch it out of
        // proportion.
        label->setScaledContents(false);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }

    static PictureFit *of(QLabel *label)
    {
        auto *fit = label->findChild<PictureFit *>(QString(), Qt::FindDirectChildrenOnly);
        return fit ? fit : new PictureFit(label);
    }

    void showDrawing(const QByteArray &svg)
    {
        // Only one source is held at a time, since draw() prefers a valid drawing over a bitmap.
        m_bitmap = {};
        m_drawing = svg.isEmpty() ? nullptr : std::make_unique<QSvgRenderer>(svg);
        draw();
    }

    void showBitmap(const QImage &bitmap)
    {
        m_drawing.reset();
        m_bitmap = bitmap;
        draw();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            draw();
        // False passes the event on, so the label still handles its own resize.
        return false;
    }

private:
    void draw()
    {
        // A label without a size yet uses its minimum size, at least 1 x 1, so the picture never
        // gets an empty box.
        const QSize box = m_label->size().isEmpty() ? m_label->minimumSize().expandedTo(QSize(1, 1)) : m_label->size();
        const qreal scale = m_label->devicePixelRatioF();
        QPixmap picture;
        if (m_drawing && m_drawing->isValid()) {
            // A 200 x 100 drawing in a 300 x 300 box becomes 300 x 150, and at a pixel ratio of 2
            // its pixmap is 600 x 300.
            QSizeF size = m_drawing->defaultSize();
            size.scale(box, Qt::KeepAspectRatio);
            picture = QPixmap((size * scale).toSize());
            // A new pixmap's contents are undefined until filled.
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            m_drawing->render(&painter);
        } else if (!m_bitmap.isNull()) {
            picture = QPixmap::fromImage(m_bitmap.scaled(box * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        // With the ratio set, the 600 pixel pixmap takes up 300 units of the label. Without a
        // source the pixmap is null, which empties the label.
        picture.setDevicePixelRatio(scale);
        m_label->setPixmap(picture);
    }

    QLabel *m_label;
    std::unique_ptr<QSvgRenderer> m_drawing;
    QImage m_bitmap;
};

}  // namespace

void ShowSchematic(QLabel *image, const QString &resource, const QMap<QString, QString> &values)
{
    ErrorBoundary(IgnoreError, [&] { PictureFit::of(image)->showDrawing(SchematicSvg(resource, values)); });
}

bool ShowPicture(QLabel *image, const QVariant &fileName, const QMap<QString, QString> &values)
{
    // Set as the last step, so a run that stops earlier does not report a picture.
    bool shown = false;
    ErrorBoundary(IgnoreError, [&] {
        const QString file = fileName.isNull() ? QString() : PictureFile(fileName.toString());
        if (file.isEmpty()) {
            image->clear();
            image->hide();
            return;
        }
        if (file.endsWith(QLatin1String(".SVG"), Qt::CaseInsensitive))
            PictureFit::of(image)->showDrawing(SchematicSvg(file, values));
        else
            PictureFit::of(image)->showBitmap(QImage(file));
        image->show();
        shown = true;
    });
    return shown;
}

}  // namespace kv
