/*
 * Turns a layout of named controls into finished pages. run() opens the rows if there is a query,
 * then fills page after page through startPage(), place() and finishPage(), raising the events
 * between these steps. Column values and event handlers write into the layout's own controls and
 * place() copies them onto the page, so a change shows only on what is placed after it. The data
 * control, margins and events must be set before run(), whose pages are then kept.
 */
#include "reports/Report.h"

#include "core/NumberFormat.h"
#include "reports/Schematic.h"

#include <QSet>
#include <cmath>

namespace kv {

Report::Report(const QString &layoutName)
    : Report(LoadReportLayout(layoutName))
{
}

Report::Report(ReportLayout layout)
    : m_layout(std::move(layout))
{
    // The index stores positions, so the vector must keep its order and length. When two controls
    // share a name, the later one is found.
    for (int i = 0; i < static_cast<int>(m_layout.controls.size()); ++i)
        m_index.insert(m_layout.controls[i].name, i);
}

ReportControl &Report::control(const QString &name)
{
    const auto it = m_index.constFind(name);
    if (it == m_index.cend())
        throw itemNotFound(name);
    return m_layout.controls[*it];
}

bool Report::hasControl(const QString &name) const
{
    return m_index.contains(name);
}

DataControl &Report::dataControl()
{
    if (!m_layout.hasData)
        throw itemNotFound(QStringLiteral("DataControl1"));
    return m_data;
}

double Report::sectionHeight(ReportSection section) const
{
    return m_layout.height(section);
}

namespace {

QString valueText(const QVariant &value, const QString &format)
{
    if (value.isNull())
        return {};
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    // A text such as "0805" also converts to a number, so the type is checked too and the text
    // keeps its leading zero.
    const bool numeric = isNumber && value.typeId() != QMetaType::QString;
    if (numeric && !format.isEmpty())
        return FormatNumber(number, format);
    return value.toString();
}

}  // namespace

void Report::place(ReportSection section, double top, double left, int detailRow)
{
    // Controls that a picture shows inside its drawing are not drawn at their
    // own place on it; one placed elsewhere (a list of the values) still is.
    QMap<QString, QRectF> drawnByPictures;
    for (const ReportControl &c : m_layout.controls)
        if (c.section == section && c.kind == ControlKind::Picture)
            for (const QString &name : c.fill)
                drawnByPictures.insert(name, c.geometry);

    ReportPage &page = m_pages.back();
    for (const ReportControl &c : m_layout.controls) {
        if (c.section != section || !c.visible || drawnByPictures.value(c.name).intersects(c.geometry))
            continue;
        // The column offset is added to the margin: a control at 100 in a second column, 3600 wide
        // columns, lands at 1440 + 3600 + 100 = 5140.
        PlacedControl placed{c, c.geometry.translated(LeftMargin + left, top), {}, detailRow, section};
        if (c.kind == ControlKind::Field && c.special == QLatin1String("pageNumber"))
            placed.control.text = FormatNumber(m_pageNumber, c.format.isEmpty() ? QStringLiteral("#,##0") : c.format);
        if (c.kind == ControlKind::Picture && c.picture.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
            // The drawing is filled now, while the controls hold this row's texts; a placeholder
            // whose control does not exist is given an empty text.
            QMap<QString, QString> values;
            for (auto it = c.fill.cbegin(); it != c.fill.cend(); ++it)
                values.insert(it.key(), hasControl(it.value()) ? control(it.value()).text : QString());
            placed.svg = SchematicSvg(c.picture, values);
        }
        page.controls.push_back(std::move(placed));
    }
}

void Report::startPage()
{
    m_pages.emplace_back();
    m_pageNumber = static_cast<int>(m_pages.size());
}

void Report::finishPage()
{
    if (onPageFooterFormat)
        onPageFooterFormat(*this);
    const double height = sectionHeight(ReportSection::PageFooter);
    place(ReportSection::PageFooter, m_layout.pageHeight - BottomMargin - height);
}

bool Report::run()
{
    if (m_ran)
        return !m_unloaded;
    // A run that failed part way is started again from the beginning.
    m_pages.clear();
    m_pageNumber = 1;

    const bool withData = m_layout.hasData && !m_data.Source.isEmpty();
    // The query runs before the start event, so a handler can already look at the rows, but a
    // Source changed there is too late for this run.
    if (withData) {
        m_connection = std::make_shared<Connection>();
        m_connection->setConnectionString(m_data.ConnectionString);
        m_connection->open();
        m_data.rows = m_connection->openRecordset(m_data.Source);
    }

    if (onReportStart)
        onReportStart(*this);
    // Marked as run although it has no pages, so later calls return false at once instead of
    // querying again; the end event is not raised.
    if (m_unloaded) {
        m_data.rows.close();
        m_ran = true;
        return false;
    }

    const double detailHeight = std::max(1.0, sectionHeight(ReportSection::Detail));
    const double bottom = m_layout.pageHeight - BottomMargin - sectionHeight(ReportSection::PageFooter);
    const int columns = m_layout.columns;
    const double columnWidth = m_layout.columnWidth > 0
                                   ? m_layout.columnWidth
                                   : (m_layout.pageWidth - LeftMargin - RightMargin) / columns;

    double detailTop = 0;
    int rowsPerPage = 1;
    // The detail area is measured anew on each page, since the first also carries the report
    // header. From 2440 to 13900 with rows of 300, 11460 / 300 gives 38 rows; at least 1 is kept
    // because the slot arithmetic divides by it.
    auto newPage = [&] {
        startPage();
        double y = TopMargin;
        if (m_pages.size() == 1) {
            place(ReportSection::ReportHeader, y);
            y += sectionHeight(ReportSection::ReportHeader);
        }
        place(ReportSection::PageHeader, y);
        detailTop = y + sectionHeight(ReportSection::PageHeader);
        rowsPerPage = std::max(1, static_cast<int>(std::floor((bottom - detailTop) / detailHeight)));
    };

    newPage();
    int slot = 0;  // detail places used on this page
    int row = 0;
    for (bool more = withData ? !m_data.rows.eof() : true; more; ++row) {
        // Tested before a row is placed, not after, so a last row that just fills the page opens
        // no empty one.
        if (slot == rowsPerPage * columns) {
            finishPage();
            newPage();
            slot = 0;
        }
        if (withData) {
            for (ReportControl &c : m_layout.controls) {
                if (c.section != ReportSection::Detail || c.column.isEmpty())
                    continue;
                const QVariant value = m_data.rows.field(c.column);
                if (c.kind == ControlKind::CheckBox)
                    c.checked = !value.isNull() && value.toBool();
                else
                    c.text = valueText(value, c.format);
            }
        }
        if (onDetailFormat)
            onDetailFormat(*this);
        const int column = m_layout.downThenAcross ? slot / rowsPerPage : slot % columns;
        const int line = m_layout.downThenAcross ? slot % rowsPerPage : slot / columns;
        place(ReportSection::Detail, detailTop + line * detailHeight, column * columnWidth, row);
        ++slot;
        if (withData) {
            m_data.rows.moveNext();
            more = !m_data.rows.eof();
        } else {
            more = false;
        }
    }

    // With 40 rows on that page the longest column has 38 lines going down; going across, the
    // lines are rounded up, (40 + 2) / 3 = 14.
    const int linesUsed = m_layout.downThenAcross ? std::min(slot, rowsPerPage) : (slot + columns - 1) / columns;
    double y = detailTop + linesUsed * detailHeight;
    const double footerHeight = sectionHeight(ReportSection::ReportFooter);
    if (footerHeight > 0 && y + footerHeight > bottom) {
        finishPage();
        newPage();
        y = detailTop;
    }
    place(ReportSection::ReportFooter, y);
    finishPage();

    // The page total is known now: every page shows it.
    for (ReportPage &page : m_pages)
        for (PlacedControl &placed : page.controls)
            if (placed.control.kind == ControlKind::Field && placed.control.special == QLatin1String("pageCount"))
                placed.control.text = FormatNumber(pageCount(), placed.control.format.isEmpty()
                                                                     ? QStringLiteral("#,##0")
                                                                     : placed.control.format);

    // Set before the end event, so a handler that calls run() gets the kept result and starts no
    // second run.
    m_ran = true;
    if (onReportEnd)
        onReportEnd(*this);
    m_data.rows.close();
    return true;
}

}  // namespace kv
