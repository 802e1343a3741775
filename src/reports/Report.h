// The banded report engine: a report made from a layout file, its named
// controls, its data control, its events and its run into pages.
//
// A run fills pages in this order: the report header (first page only), the
// page header (every page), the detail once per data row (once when the report
// has no data), the report footer after the last row, and the page footer at
// the bottom of every page. Positions and sizes are in twips (1440 per inch).
#pragma once

#include "core/DataAccess.h"
#include "reports/ReportLayout.h"

#include <QMap>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace kv {

// The report's data control: where its rows come from. The query runs on the
// connection string when the report runs.
struct DataControl
{
    QString ConnectionString;
    QString Source;  // the query text
    QString UserID;
    QString Provider;
    QString DataSourceName;
    QString DefaultDatabase;
    QString Password;
    Recordset rows;  // open while the report runs: eof(), field(name)
};

// One control as placed on a page: a copy of the control with its place on
// the page (twips from the page's top left corner) and, for a picture, the
// drawing ready to paint.
struct PlacedControl
{
    ReportControl control;
    QRectF place;
    QByteArray svg;         // a picture's SVG text with its values filled in
    int detailRow = -1;     // the detail row it belongs to, -1 outside the detail
    ReportSection section = ReportSection::Detail;
};

struct ReportPage
{
    std::vector<PlacedControl> controls;
};

class Report
{
public:
    using Event = std::function<void(Report &)>;

    // A fresh instance of the layout `layoutName` (resources/reports/<name>.json
    // in the program's resources). Throws AppError when there is no such layout.
    explicit Report(const QString &layoutName);
    // An instance of a layout read elsewhere (tests, tools).
    explicit Report(ReportLayout layout);

    const QString &name() const { return m_layout.name; }
    const ReportLayout &layout() const { return m_layout; }

    // The control called `name`; throws AppError (item not found) when there is none.
    ReportControl &control(const QString &name);
    bool hasControl(const QString &name) const;

    // DataControl1; throws AppError (item not found) when the layout has none.
    DataControl &dataControl();
    bool hasDataControl() const { return m_layout.hasData; }

    // Report settings. ShowProgress is the engine setting callers switch off (a
    // progress display while the report runs); Copies the printer setting they
    // set to 1. The four page margins are in twips.
    bool ShowProgress = true;
    int Copies = 1;
    int LeftMargin = 1440;
    int RightMargin = 1440;
    int TopMargin = 1440;
    int BottomMargin = 1440;
    QString Tag;
    int WindowState = 0;  // 0 normal, 1 minimized, 2 maximized

    // The events, in the order they are raised: before the first row, for
    // every detail row, for every page footer, after the last row.
    Event onReportStart;
    Event onDetailFormat;
    Event onPageFooterFormat;
    Event onReportEnd;

    // Stops the run from the report-start event: nothing is shown or printed.
    void unload() { m_unloaded = true; }
    bool unloaded() const { return m_unloaded; }

    // The page being filled while the report runs (1 for the first); after the
    // run, the number of pages.
    int pageNumber() const { return m_pageNumber; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }

    // Runs the report once (later calls keep the first run's pages). Returns
    // false when the report unloaded itself.
    bool run();
    bool hasRun() const { return m_ran; }
    const std::vector<ReportPage> &pages() const { return m_pages; }

    // Page size in twips (from the layout; Letter when it gives none).
    QSizeF pageSize() const { return {m_layout.pageWidth, m_layout.pageHeight}; }

private:
    void startPage();
    void finishPage();
    void place(ReportSection section, double top, double left = 0, int detailRow = -1);
    double sectionHeight(ReportSection section) const;

    ReportLayout m_layout;
    QMap<QString, int> m_index;  // control name -> position in m_layout.controls
    DataControl m_data;
    std::shared_ptr<Connection> m_connection;
    std::vector<ReportPage> m_pages;
    int m_pageNumber = 0;
    bool m_unloaded = false;
    bool m_ran = false;
};

}  // namespace kv
