/*
 * Puts a finished report on a paged device, in a PDF file or in plain text. Each way out calls
 * run() first, which does its work only once, and gives up when the report unloaded itself.
 * DrawReport() scales the placed controls from twips to device pixels and paints them through
 * PagePainter; WriteReportPdf() uses it on a writer in memory. ReportText() instead sorts the same
 * controls by section and detail row, and textRows() rebuilds lines of text from their positions.
 */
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

#include <algorithm>
#include <optional>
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
    // Line ends become a single line feed, the one character textRows() looks for when it splits a
    // text.
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return shown;
}

// A rectangle of `size` placed inside `box` as the alignment says.
QRectF fitted(QSizeF size, const QRectF &box, Qt::Alignment alignment)
{
    // A size without width or height cannot be scaled in proportion, so the whole box is used.
    // Otherwise 200 by 100 in a box of 300 by 300 becomes 300 by 150, starting 75 below the top;
    // only the horizontal alignment is followed.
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

// Paints placed controls on the painter's current page. The scales are device pixels per twip, so
// at 600 dpi 1440 twips become 600 pixels; the origin, in device pixels, is subtracted so that
// positions count from the sheet's edge.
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
            // Drawn between the two corners as they stand, so a negative width or height keeps its
            // direction.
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
        // A drawing filled in during the run comes before the picture file. If it cannot be read,
        // nothing is painted, rather than the file with its placeholders unfilled.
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

// The texts of placed controls, one row per top, left to right; a text of
// several lines stands on rows of its own, after the label just left of it
// (a legend after its caption). A text file has no pages: page
// numbers are left out. A check box whose legend is one of `headings` shows
// its mark alone, under that heading.
QList<QStringList> textRows(const std::vector<const PlacedControl *> &controls, const QStringList &headings = {})
{
    // Sorted by top, then left, which is reading order. Controls share a row only when their tops
    // are exactly equal, and of two at the very same place the later one's text is kept.
    std::map<std::pair<double, double>, QString> byPlace;  // (top, left) -> text
    for (const PlacedControl *placed : controls) {
        const ReportControl &c = placed->control;
        if (!c.special.isEmpty() || c.name == QLatin1String("lblPageNumber"))
            continue;
        QString text;
        if (c.kind == ControlKind::Label || c.kind == ControlKind::Field)
            text = shownText(c.text);
        else if (c.kind == ControlKind::CheckBox)
            text = (c.checked ? QStringLiteral("[X]") : QStringLiteral("[ ]"))
                   + (headings.contains(c.text.trimmed()) ? QString() : QLatin1Char(' ') + c.text);
        if (!text.trimmed().isEmpty())
            byPlace[{placed->place.top(), placed->place.left()}] = text.trimmed();
    }
    QList<QStringList> rows;
    // The top of the row that may still grow; empty when the next text has to begin a new row.
    std::optional<double> top;
    for (const auto &[place, text] : byPlace) {
        if (text.contains(QLatin1Char('\n'))) {
            QString caption;
            // A text already on this row is the caption and is taken back, and the row goes too if
            // that empties it. The caption "Legend:" before a text of lines a and b gives the rows
            // "Legend:", a and seven blanks, b.
            if (!rows.isEmpty() && top == place.first) {
                caption = rows.last().takeLast();
                if (rows.last().isEmpty())
                    rows.removeLast();
            }
            const QStringList lines = text.split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const QString before = i == 0 ? caption : QString(caption.size(), QLatin1Char(' '));
                rows.append(before.isEmpty() ? QStringList{lines[i].trimmed()} : QStringList{before, lines[i].trimmed()});
            }
            // A text further right at the same top must not join the last of these lines.
            top.reset();
            continue;
        }
        if (rows.isEmpty() || top != place.first)
            rows.append({text});
        else
            rows.last().append(text);
        top = place.first;
    }
    return rows;
}

// A heading repeated over each detail column, kept once.
QStringList oneColumnSet(const QStringList &parts, int columns)
{
    // For 2 columns, Value, Power, Value, Power becomes Value, Power. If the count does not divide
    // evenly or a repeat differs, the row stays whole.
    if (columns < 2 || parts.size() % columns != 0)
        return parts;
    const qsizetype width = parts.size() / columns;
    for (qsizetype i = width; i < parts.size(); ++i)
        if (parts[i] != parts[i % width])
            return parts;
    return parts.mid(0, width);
}

// The rows as lines, their parts in columns as wide as the widest part.
QStringList alignedLines(const QList<QStringList> &rows)
{
    // The first pass finds the widest text of each column, the second pads to it. The rows R1, 10
    // and R10, 5 give a first column of 3 characters plus two blanks; the last part of a row is
    // not padded.
    QList<qsizetype> widths;
    for (const QStringList &row : rows)
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (widths.size() <= i)
                widths.append(0);
            widths[i] = std::max(widths[i], row[i].size());
        }
    QStringList lines;
    for (const QStringList &row : rows) {
        QString line;
        for (qsizetype i = 0; i < row.size(); ++i)
            line += i + 1 < row.size() ? row[i].leftJustified(widths[i]) + QStringLiteral("  ") : row[i];
        lines.append(line);
    }
    return lines;
}

// Used for the title and footer, which stay out of the width count so that a long title does not
// widen the table's columns.
QStringList joinedLines(const QList<QStringList> &rows)
{
    QStringList lines;
    for (const QStringList &row : rows)
        lines.append(row.join(QStringLiteral("  ")));
    return lines;
}

}  // namespace

bool DrawReport(Report &report, QPagedPaintDevice &device)
{
    if (!report.run())
        return false;
    // The size is set before the painter begins, because the first page takes the size in force
    // then; 12240 by 15840 twips is 8.5 by 11 inches.
    const QSizeF size = report.pageSize() / 1440.0;
    device.setPageSize(QPageSize(size, QPageSize::Inch));
    device.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The report's margins are already in the placed positions, so the device must add none.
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
        // The painter's begin() has already opened the first page, so newPage() comes only between
        // pages.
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
    // Run here so that an unloaded report creates no file; DrawReport() then gets the kept result.
    if (!report.run())
        return false;
    // The document is made in memory first: the writer does not report a short
    // write, the one write below does.
    QByteArray pdf;
    {
        // The writer points to the buffer and the buffer to pdf, so the writer, declared last,
        // goes first. Both are gone before pdf is written, and if drawing throws, the file is not
        // touched.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(report.Tag);
        writer.setCreator(QStringLiteral("Kelvane"));
        // Must come before DrawReport(), which takes its scale from the resolution.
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
    // Keyed by detail row, so rows spread over columns and pages come back in data order.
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
                // The report footer is on the last page too, so all footer texts share one page's
                // positions and can be sorted together.
                if (i + 1 == pages.size())
                    footer.push_back(&placed);
                break;
            }
        }
    }
    // The title lines, then the column headings once, the rows under them,
    // and the footer.
    QList<QStringList> title = textRows(header);
    for (QStringList &row : title)
        row = oneColumnSet(row, report.layout().columns);
    // With two or more title rows the lowest is taken as the column headings; a single row stays a
    // title and the table has no headings.
    const QStringList headings = title.size() > 1 ? title.takeLast() : QStringList();
    QList<QStringList> table;
    if (!headings.isEmpty())
        table.append(headings);
    for (const auto &[row, controls] : rows) {
        QStringList parts;
        for (const QStringList &part : textRows(controls, headings))
            parts += part;
        table.append(parts);
    }
    QStringList text = joinedLines(title);
    text.append(QString());
    text += alignedLines(table);
    text.append(QString());
    text += joinedLines(textRows(footer));
    return text.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool WriteReportText(Report &report, const QString &fileName)
{
    // An unloaded report must leave here: ReportText() returns an empty text for it, which would
    // be written as an empty file.
    if (!report.run())
        return false;
    writeWholeFile(fileName, ReportText(report).toUtf8());
    return true;
}

}  // namespace kv
