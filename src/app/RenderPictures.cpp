// Build step: draws SVG pictures into PNG files of fixed sizes, so that the
// program shows them as ready pixmaps without drawing SVG while it starts.
//
//     render_pictures <source.svg> <target.png> <width> <height> [...]
//
// Each group of four arguments is one picture. Exit status 1 when a picture
// cannot be read or written.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty() || arguments.size() % 4 != 0) {
        std::fputs("usage: render_pictures <source.svg> <target.png> <width> <height> [...]\n", stderr);
        return 1;
    }
    for (qsizetype i = 0; i < arguments.size(); i += 4) {
        const QString &source = arguments[i];
        const QString &target = arguments[i + 1];
        const QSize size(arguments[i + 2].toInt(), arguments[i + 3].toInt());
        QSvgRenderer renderer(source);
        if (!renderer.isValid() || size.isEmpty()) {
            std::fprintf(stderr, "render_pictures: cannot draw %s\n", qPrintable(source));
            return 1;
        }
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        // A picture without a transparent pixel is stored without alpha: it is
        // then read in the screen's own format, with no conversion (nor copy).
        bool opaque = true;
        for (int y = 0; y < image.height() && opaque; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width() && opaque; ++x)
                opaque = qAlpha(line[x]) == 255;
        }
        if (opaque)
            image = image.convertToFormat(QImage::Format_RGB32);
        if (!image.save(target, "PNG")) {
            std::fprintf(stderr, "render_pictures: cannot write %s\n", qPrintable(target));
            return 1;
        }
    }
    return 0;
}
