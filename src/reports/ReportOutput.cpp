#include "reports/ReportOutput.h"

#include "platform/AppError.h"
#include "platform/Files.h"
#include "reports/Report.h"

#include <QBuffer>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>
#include <map>

namespace kv {

namespace {

constexpr long FileAccessError = 75;

// Writes the whole file, or nothing (a full disk leaves no cut file).
void writeWholeFile(const QString &fileName, const QByteArray &bytes)
{
    QString why;
    if (!WriteWholeFile(fileName, bytes, &why))
        throw AppError(FileAccessError, QStringLiteral("Path/File access error: %1 could not be written (%2)").arg(fileName, why));
}

QString shownText(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return shown;
}

// A rectangle of `size` placed inside `box` as the alignment says.
QRectF fitted(QSizeF size, const QRectF &box, Qt::Alignment alignment)
{
    if (size.isEmpty())
        return box;
    size.scale(box.size(), Qt::KeepAspectRatio);
    double left = box.left();
    if (alignment & Qt::AlignHCenter)
        left += (box.width() - size.width()) / 2;
    else if (alignment & Qt::AlignRight)
        left += box.width() - size.width();
    return {QPointF(left, box.top() + (box.height() - size.height()) / 2), size};
}

class PagePainter
{
public:
    PagePainter(QPainter &painter, double xScale, double yScale, QPointF origin)
        : m_painter(painter), m_x(xScale), m_y(yScale), m_origin(origin)
    {
    }

    void draw(const PlacedControl &placed)
    {
        const ReportControl &c = placed.control;
        const QRectF box = toDevice(placed.place);
        switch (c.kind) {
        case ControlKind::Label:
        case ControlKind::Field:
            m_painter.setFont(c.font);
            m_painter.setPen(QPen(Qt::black));
            m_painter.drawText(box, static_cast<int>(c.alignment) | Qt::TextWordWrap, shownText(c.text));
            break;
        case ControlKind::CheckBox: {
            // A box of 1/8 inch (or the row's height when smaller), placed as aligned.
            const double side = std::min({box.height(), box.width(), 180 * m_y});
            double left = box.left();
            if (c.alignment & Qt::AlignHCenter)
                left += (box.width() - side) / 2;
            else if (c.alignment & Qt::AlignRight)
                left += box.width() - side;
            const QRectF square(left, box.top() + (box.height() - side) / 2, side, side);
            m_painter.setPen(QPen(Qt::black, c.lineWidth * m_x));
            m_painter.setBrush(Qt::NoBrush);
            m_painter.drawRect(square);
            if (c.checked) {
                const QRectF inner = square.adjusted(side / 5, side / 5, -side / 5, -side / 5);
                m_painter.drawLine(inner.topLeft(), inner.bottomRight());
                m_painter.drawLine(inner.topRight(), inner.bottomLeft());
            }
            break;
        }
        case ControlKind::Line:
            m_painter.setPen(QPen(Qt::black, c.lineWidth * m_x));
            m_painter.drawLine(toDevice(placed.place.topLeft()), toDevice(placed.place.bottomRight()));
            break;
        case ControlKind::Picture:
            drawPicture(placed, box);
            break;
        }
    }

private:
    QPointF toDevice(QPointF twips) const { return {twips.x() * m_x - m_origin.x(), twips.y() * m_y - m_origin.y()}; }
    QRectF toDevice(const QRectF &twips) const { return {toDevice(twips.topLeft()), toDevice(twips.bottomRight())}; }

    void drawPicture(const PlacedControl &placed, const QRectF &box)
    {
        const ReportControl &c = placed.control;
        if (!placed.svg.isEmpty()) {
            QSvgRenderer renderer(placed.svg);
            if (renderer.isValid())
                renderer.render(&m_painter, fitted(renderer.defaultSize(), box, c.alignment));
            return;
        }
        if (c.picture.isEmpty())
            return;
        if (c.picture.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
            QSvgRenderer renderer(c.picture);
            if (renderer.isValid())
                renderer.render(&m_painter, fitted(renderer.defaultSize(), box, c.alignment));
            return;
        }
        const QImage image(c.picture);
        if (!image.isNull())
            m_painter.drawImage(fitted(image.size(), box, c.alignment), image);
    }

    QPainter &m_painter;
    double m_x;
    double m_y;
    QPointF m_origin;
};

// The texts of placed controls, one line per row of controls (same top), left
// to right, two spaces apart unless a text ends in its own space.
QStringList textLines(const std::vector<const PlacedControl *> &controls)
{
    std::map<std::pair<double, double>, QString> byPlace;  // (top, left) -> text
    for (const PlacedControl *placed : controls) {
        const ReportControl &c = placed->control;
        QString text;
        if (c.kind == ControlKind::Label || c.kind == ControlKind::Field)
            text = shownText(c.text);
        else if (c.kind == ControlKind::CheckBox)
            text = (c.checked ? QStringLiteral("[X] ") : QStringLiteral("[ ] ")) + c.text;
        if (!text.trimmed().isEmpty())
            byPlace[{placed->place.top(), placed->place.left()}] = text;
    }
    QStringList lines;
    double top = -1;
    for (const auto &[place, text] : byPlace) {
        if (lines.isEmpty() || place.first != top)
            lines.append(text);
        else
            lines.last() += (lines.last().endsWith(QLatin1Char(' ')) ? QString() : QStringLiteral("  ")) + text;
        top = place.first;
    }
    for (QString &line : lines)
        line = line.trimmed();
    return lines;
}

}  // namespace

bool DrawReport(Report &report, QPagedPaintDevice &device)
{
    if (!report.run())
        return false;
    const QSizeF size = report.pageSize() / 1440.0;
    device.setPageSize(QPageSize(size, QPageSize::Inch));
    device.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(0, 0, 0, 0));

    QPainter painter;
    if (!painter.begin(&device))
        throw AppError(FileAccessError, QStringLiteral("The report could not be drawn on its output"));
    painter.setRenderHint(QPainter::Antialiasing);
    const int dpiX = device.logicalDpiX();
    const int dpiY = device.logicalDpiY();
    // Where the device's painting starts on the sheet (a printer's unprintable edge).
    const QPointF origin = device.pageLayout().paintRectPixels(dpiX).topLeft();
    PagePainter pages(painter, dpiX / 1440.0, dpiY / 1440.0, origin);
    bool first = true;
    for (const ReportPage &page : report.pages()) {
        if (!first)
            device.newPage();
        first = false;
        for (const PlacedControl &placed : page.controls)
            pages.draw(placed);
    }
    if (!painter.end())
        throw AppError(FileAccessError, QStringLiteral("The report could not be finished on its output"));
    return true;
}

bool WriteReportPdf(Report &report, const QString &fileName)
{
    if (!report.run())
        return false;
    // The document is made in memory first: the writer does not report a short
    // write, the one write below does.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(report.Tag);
        writer.setCreator(QStringLiteral("Kelvane"));
        writer.setResolution(600);
        DrawReport(report, writer);
    }
    writeWholeFile(fileName, pdf);
    return true;
}

QString ReportText(Report &report)
{
    if (!report.run())
        return {};
    const std::vector<ReportPage> &pages = report.pages();
    std::vector<const PlacedControl *> header;
    std::map<int, std::vector<const PlacedControl *>> rows;
    std::vector<const PlacedControl *> footer;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        for (const PlacedControl &placed : pages[i].controls) {
            switch (placed.section) {
            case ReportSection::ReportHeader:
                header.push_back(&placed);
                break;
            case ReportSection::PageHeader:
                if (i == 0)
                    header.push_back(&placed);
                break;
            case ReportSection::Detail:
                rows[placed.detailRow].push_back(&placed);
                break;
            case ReportSection::ReportFooter:
                footer.push_back(&placed);
                break;
            case ReportSection::PageFooter:
                if (i + 1 == pages.size())
                    footer.push_back(&placed);
                break;
            }
        }
    }
    QStringList text = textLines(header);
    text.append(QString());
    for (const auto &[row, controls] : rows)
        text.append(textLines(controls).join(QStringLiteral("  ")));
    text.append(QString());
    text += textLines(footer);
    return text.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool WriteReportText(Report &report, const QString &fileName)
{
    if (!report.run())
        return false;
    writeWholeFile(fileName, ReportText(report).toUtf8());
    return true;
}

}  // namespace kv
