// The report engine on a small layout of its own (fixtures/Items.json) over a
// real table: the events and their order, unloading at report start, the
// detail columns, the page total on every page, number patterns, the PDF and
// the text export.
#include "core/DataAccess.h"
#include "core/NumberFormat.h"
#include "reports/Report.h"
#include "reports/ReportOutput.h"
#include "reports/StandardReport.h"
#include "support/ReportSupport.h"
#include "support/TestSupport.h"

#include <QtTest>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace kv;
using namespace kv::test;

namespace {

// A table Items of `count` rows: Value = row number * 1000.5, Flag on every third row.
void makeItems(test::ProgramFolder &folder, int count)
{
    // Call it once per folder, because a second CREATE TABLE of the same name fails. With a count
    // of 0 the table exists but is empty. Row 3 gets the value 3001.5 and the flag 1.
    auto db = folder.open();
    db->executeNative(QStringLiteral("CREATE TABLE Items (ID INTEGER PRIMARY KEY, Value REAL, Flag INTEGER)"));
    for (int i = 1; i <= count; ++i)
        db->executeNative(QStringLiteral("INSERT INTO Items (ID, Value, Flag) VALUES (?, ?, ?)"),
                          {i, i * 1000.5, i % 3 == 0 ? 1 : 0});
}

// Builds the report without running it, so a test can still change captions and handlers. The
// caller owns it, and the folder has to outlive it since the report reads that folder's database.
std::unique_ptr<Report> itemsReport(test::ProgramFolder &folder)
{
    QFile file(QFINDTESTDATA("reports/fixtures/Items.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixtures/Items.json is missing");
    auto report = std::make_unique<Report>(ReadReportLayout(file.readAll(), QStringLiteral("Items")));
    // The positions expected further down are worked out from these margins of 360.
    report->LeftMargin = report->RightMargin = report->TopMargin = report->BottomMargin = 360;
    report->dataControl().ConnectionString = folder.connectString();
    report->dataControl().Source = QStringLiteral("SELECT * FROM Items ORDER BY ID");
    // A default that a test may replace by assigning its own handler.
    report->onPageFooterFormat = ShowPageNumber;
    return report;
}

// Finds the control `name` of the detail row `row`, counted from 0, and stores its page, counted
// from 1. Without a match it returns null and leaves *page alone. The pointer leads into the
// report's own pages, so it must not be used once the report is gone.
const PlacedControl *placedRow(const Report &report, const QString &name, int row, int *page)
{
    for (int p = 0; p < report.pageCount(); ++p)
        for (const PlacedControl &placed : report.pages()[p].controls)
            if (placed.control.name == name && placed.detailRow == row) {
                *page = p + 1;
                return &placed;
            }
    return nullptr;
}

}  // namespace

// The tests fill a table through makeItems, build a report over it with itemsReport and run it,
// either directly or through WriteReportPdf and WriteReportText. Handlers are attached before the
// run and record what the engine calls; afterwards the placed controls, the PDF or the text are
// compared. Most expectations rest on the fixture's measures: 18 detail rows fit on the first page
// and 20 on each following one. The remaining tests give layouts to ReadReportLayout or load named
// reports and need no Items table.
class tst_Report : public QObject
{
    Q_OBJECT

private slots:
    void eventsComeInOrderWithTheCurrentRow_data();
    void eventsComeInOrderWithTheCurrentRow();
    void unloadAtReportStartStopsEverything();
    void detailFillsDownThenAcross_data();
    void detailFillsDownThenAcross();
    void everyPageKnowsThePageTotal_data();
    void everyPageKnowsThePageTotal();
    void textExportListsHeaderRowsAndFooter();
    void layoutErrorsAreReported_data();
    void layoutErrorsAreReported();
    void linesMayRunBackwards();
    void controlsAreFoundByName();
};

void tst_Report::eventsComeInOrderWithTheCurrentRow_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("expected");
    // Page 1 holds 9 lines of 2 columns, the next pages 10 lines.
    auto details = [](int from, int to) {
        QStringList list;
        for (int i = from; i <= to; ++i)
            list << QStringLiteral("detail %1").arg(i);
        return list;
    };
    // Without rows the start handler still runs and finds the data at its end, which is where a
    // program can unload the report. If it does not, the page footer and the end still come.
    QTest::newRow("no rows") << 0 << QStringList{"start eof", "footer 1", "end"};
    QTest::newRow("one row") << 1 << (QStringList{"start"} + details(1, 1) + QStringList{"footer 1", "end"});
    // A full first page: the report footer goes onto a page of its own.
    QTest::newRow("page full") << 18 << (QStringList{"start"} + details(1, 18) + QStringList{"footer 1", "footer 2", "end"});
    // 18 rows fill the first page and the other 7 go to the second, so the first footer falls
    // between rows 18 and 19.
    QTest::newRow("two pages") << 25
                               << (QStringList{"start"} + details(1, 18) + QStringList{"footer 1"} + details(19, 25)
                                   + QStringList{"footer 2", "end"});
}

void tst_Report::eventsComeInOrderWithTheCurrentRow()
{
    QFETCH(int, rows);
    QFETCH(QStringList, expected);
    test::ProgramFolder folder;
    makeItems(folder, rows);
    auto report = itemsReport(folder);
    QStringList events;
    report->onReportStart = [&](Report &r) {
        events << (r.dataControl().rows.eof() ? QStringLiteral("start eof") : QStringLiteral("start"));
    };
    report->onDetailFormat = [&](Report &r) {
        // Dividing by 1000.5 turns the value back into the row number, 2001 into 2, which shows
        // that the data stand on the row being formatted. Rounding takes care of floating-point
        // remainders.
        events << QStringLiteral("detail %1").arg(qRound(r.dataControl().rows.field(QStringLiteral("Value")).toDouble() / 1000.5));
    };
    // Takes the place of ShowPageNumber, which itemsReport had attached.
    report->onPageFooterFormat = [&](Report &r) { events << QStringLiteral("footer %1").arg(r.pageNumber()); };
    report->onReportEnd = [&](Report &) { events << QStringLiteral("end"); };

    QVERIFY(report->run());
    QCOMPARE(events, expected);
    QVERIFY(report->run());  // a second run keeps the first one's pages
    QCOMPARE(events, expected);
}

void tst_Report::unloadAtReportStartStopsEverything()
{
    test::ProgramFolder folder;
    makeItems(folder, 5);
    auto report = itemsReport(folder);
    // Counts every event after the start; it has to stay 0.
    int later = 0;
    report->onReportStart = [](Report &r) { r.unload(); };
    report->onDetailFormat = [&](Report &) { ++later; };
    report->onPageFooterFormat = [&](Report &) { ++later; };
    report->onReportEnd = [&](Report &) { ++later; };

    const QString pdf = folder.file(QStringLiteral("items.pdf"));
    // WriteReportPdf runs the report itself. The unloading makes it return false before a file is
    // created.
    QCOMPARE(WriteReportPdf(*report, pdf), false);
    QCOMPARE(later, 0);
    QCOMPARE(report->pageCount(), 0);
    QVERIFY(!QFile::exists(pdf));
    // Asking for the text of the unloaded report gives an empty string, again without raising the
    // later events: nothing partial is left over.
    QCOMPARE(ReportText(*report), QString());
}

void tst_Report::detailFillsDownThenAcross_data()
{
    // Rows, columns and lines count from 0, pages from 1.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("line");
    // Page 1: report header 500 + page header 300 under the 360 margin, detail
    // lines of 400 down to 5760 - 360 - 400: 9 lines; then 10 lines a page.
    QTest::newRow("first") << 0 << 1 << 0 << 0;
    QTest::newRow("last of column 1") << 8 << 1 << 0 << 8;
    QTest::newRow("first of column 2") << 9 << 1 << 1 << 0;
    QTest::newRow("last of page 1") << 17 << 1 << 1 << 8;
    QTest::newRow("first of page 2") << 18 << 2 << 0 << 0;
    // Page 2 begins with row 18 and has ten lines to a column, so row 28 opens its second column.
    QTest::newRow("column 2 of page 2") << 28 << 2 << 1 << 0;
    QTest::newRow("page 3") << 38 << 3 << 0 << 0;
}

void tst_Report::detailFillsDownThenAcross()
{
    QFETCH(int, row);
    QFETCH(int, page);
    QFETCH(int, column);
    QFETCH(int, line);
    test::ProgramFolder folder;
    // 18 rows on page 1, 20 on page 2 and the last 2 on page 3.
    makeItems(folder, 40);
    auto report = itemsReport(folder);
    QVERIFY(report->run());
    QCOMPARE(report->pageCount(), 3);

    int onPage = 0;
    const PlacedControl *placed = placedRow(*report, QStringLiteral("txtValue"), row, &onPage);
    QVERIFY(placed);
    QCOMPARE(onPage, page);
    // The report header of 500 stands on page 1 alone, while the page header of 300 is repeated,
    // so the details start at 1160 there and at 660 afterwards.
    const double detailTop = page == 1 ? 360 + 500 + 300 : 360 + 300;
    // The columns lie 3000 apart: the first begins at the left margin, 360, and the second at
    // 3360.
    QCOMPARE(placed->place.left(), 360.0 + column * 3000);
    QCOMPARE(placed->place.top(), detailTop + line * 400);
    // The value of its own row, written with the field's number pattern.
    QCOMPARE(placed->control.text, FormatNumber((row + 1) * 1000.5, QStringLiteral("#,##0.00")));
}

void tst_Report::everyPageKnowsThePageTotal_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::newRow("one page") << 3 << 1;
    // All 18 rows fit on page 1 but leave no room for the report footer, so the total is 2.
    QTest::newRow("footer moves to page 2") << 18 << 2;
    QTest::newRow("three pages") << 40 << 3;
}

void tst_Report::everyPageKnowsThePageTotal()
{
    QFETCH(int, rows);
    QFETCH(int, pages);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    test::ProgramFolder folder;
    makeItems(folder, rows);
    auto report = itemsReport(folder);
    const QString pdf = folder.file(QStringLiteral("items.pdf"));
    // The total is known once the last page has been laid out, yet page 1 has to show it too. That
    // is why the finished PDF is examined and not the footer event.
    QVERIFY(WriteReportPdf(*report, pdf));
    QCOMPARE(report->pageCount(), pages);

    const QStringList sheets = pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(sheets.size(), pages);
    for (int n = 1; n <= pages; ++n) {
        // The white space before the total may vary in the extracted text, hence \s+.
        const QRegularExpression footer(QStringLiteral("Page %1 of\\s+%2\\b").arg(n).arg(pages));
        QVERIFY2(footer.match(sheets[n - 1]).hasMatch(), qPrintable(sheets[n - 1]));
        QVERIFY(sheets[n - 1].contains(QLatin1String("Item Value")));
        QVERIFY(!sheets[n - 1].contains(QLatin1String("Hidden note")));
    }
    QVERIFY(sheets.first().contains(QLatin1String("lblTitle")));
    // The title belongs to the first page only. In a report of one page the first sheet is also
    // the last, so that case is let through.
    QVERIFY(!sheets.last().contains(QLatin1String("lblTitle")) || pages == 1);
    QVERIFY(sheets.last().contains(QLatin1String("End of the items")));
    // The number pattern "#,##0.00" on the first and the last row.
    QVERIFY(sheets.first().contains(QLatin1String("1,000.50")));
    // The last row of 40 reads 40,020.00.
    QVERIFY(sheets.join(QString()).contains(FormatNumber(rows * 1000.5, QStringLiteral("#,##0.00"))));
}

void tst_Report::textExportListsHeaderRowsAndFooter()
{
    test::ProgramFolder folder;
    makeItems(folder, 3);
    auto report = itemsReport(folder);
    // Set before the report runs, so the text has to show the changed caption in place of the
    // layout's own.
    report->control(QStringLiteral("lblTitle")).setCaption(QStringLiteral("Items on hand"));
    const QString file = folder.file(QStringLiteral("items.txt"));
    QVERIFY(WriteReportText(*report, file));
    // The title, the column heading over the rows in columns, the footer;
    // a text file has no pages and so no page number.
    QCOMPARE(test::readText(file),
             QStringLiteral("Items on hand\n"
                            "\n"
                            "Item Value\n"
                            "1,000.50    [ ] Flag\n"
                            "2,001.00    [ ] Flag\n"
                            "3,001.50    [X] Flag\n"
                            "\n"
                            "End of the items\n"));
}

void tst_Report::layoutErrorsAreReported_data()
{
    // Each row breaks one thing, so a failure points to a single check of the reader.
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("not JSON") << QByteArray("{\"sections\": ");
    QTest::newRow("unknown section") << QByteArray(R"({"sections": {"Middle": {"height": 10}}})");
    QTest::newRow("unknown control") << QByteArray(R"({"sections": {"Detail": {"controls": [{"name": "x", "type": "button"}]}}})");
    QTest::newRow("no name") << QByteArray(R"({"sections": {"Detail": {"controls": [{"type": "label"}]}}})");
    QTest::newRow("four columns") << QByteArray(R"({"detail": {"columns": 4}})");
    QTest::newRow("label of negative height")
        << QByteArray(R"({"sections": {"Detail": {"controls": [{"name": "x", "type": "label", "height": -300}]}}})");
    QTest::newRow("negative line width")
        << QByteArray(R"({"sections": {"Detail": {"controls": [{"name": "x", "type": "line", "lineWidth": -1}]}}})");
    QTest::newRow("page of no height") << QByteArray(R"({"page": {"height": 0}})");
    // 1e300 is valid JSON and a finite double, so testing for infinity would not catch it; an
    // upper bound has to.
    QTest::newRow("page beyond all paper") << QByteArray(R"({"page": {"height": 1e300}})");
    QTest::newRow("negative section height") << QByteArray(R"({"sections": {"PageHeader": {"height": -1}}})");
    QTest::newRow("negative column width") << QByteArray(R"({"detail": {"columnWidth": -5}})");
}

void tst_Report::layoutErrorsAreReported()
{
    QFETCH(QByteArray, json);
    try {
        ReadReportLayout(json, QStringLiteral("Broken"));
        // Reached when nothing was thrown, which would mean the reader accepted the broken layout.
        QFAIL("no error");
    } catch (const AppError &error) {
        // Every kind of mistake gives the same error number, and the description names the layout
        // so that the faulty one can be found.
        QCOMPARE(error.number(), err::InvalidCall);
        QVERIFY(error.description().contains(QLatin1String("Broken")));
    }
}

// A line runs from its place by its width and height, either way.
void tst_Report::linesMayRunBackwards()
{
    const ReportLayout layout = ReadReportLayout(
        R"({"sections": {"Detail": {"controls": [{"name": "l", "type": "line", "left": 100, "top": 50, "width": -80, "height": -40}]}}})",
        QStringLiteral("Lines"));
    // The negative sizes are kept as they are: this line runs from (100, 50) to (20, 10).
    // Normalizing the rectangle would lose the direction. For a label a negative height is an
    // error, as the data above show.
    QCOMPARE(layout.controls.at(0).geometry, QRectF(100, 50, -80, -40));
}

void tst_Report::controlsAreFoundByName()
{
    test::ProgramFolder folder;
    Report report(QStringLiteral("rptResistors"));
    QVERIFY(report.hasDataControl());
    // Before the report runs, the controls still have the placeholder captions of the layout.
    QCOMPARE(report.control(QStringLiteral("lblPageNumber")).caption(), QStringLiteral("Page XX of "));
    QCOMPARE(report.control(QStringLiteral("lblReportHeader")).caption(), QStringLiteral("lblReportHeader"));
    // An unknown name throws, so callers of control() never have to test for null.
    QVERIFY_THROWS_EXCEPTION(AppError, report.control(QStringLiteral("txtNothing")));
    QVERIFY_THROWS_EXCEPTION(AppError, Report(QStringLiteral("rptNothing")));
    Report sheet(QStringLiteral("rptTransistor01"));
    QVERIFY(!sheet.hasDataControl());
    // For a sheet without data dataControl() throws, so code that handles both kinds of report has
    // to ask hasDataControl() first.
    QVERIFY_THROWS_EXCEPTION(AppError, sheet.dataControl());
}

QTEST_MAIN(tst_Report)
#include "tst_Report.moc"
