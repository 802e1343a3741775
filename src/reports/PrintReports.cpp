/*
 * Builds one of three numbered reports and sends it to the printer, a PDF file, a text file or the
 * preview, as the output mode says. NumberedReport attaches the event handlers, margins, query and
 * title; the handlers do their work later, while the report runs. The two lists read their rows
 * from the database and stop with a message when there are none, while the third report is given
 * no query.
 */
#include "reports/PrintReports.h"

#include "calc/StandardValues.h"
#include "core/ErrorHandler.h"
#include "core/ProgramValues.h"
#include "platform/Dialogs.h"
#include "reports/CreatePDFFile.h"
#include "reports/Report.h"
#include "reports/ReportOutput.h"
#include "reports/ReportPresenter.h"
#include "reports/StandardReport.h"

#include <QDir>

namespace kv {

namespace {

// Report start of the two lists: nothing to list unloads the report.
bool listHasRows(Report &report)
{
    // An error ignored while testing for rows leaves this false, and the report then carries on as
    // if it had some.
    bool empty = false;
    ErrorBoundary(IgnoreError, [&] { empty = report.dataControl().rows.eof(); });
    if (empty) {
        MsgBox(QStringLiteral("Nothing to report"), Msg::OkOnly | Msg::Exclamation, QString());
        report.unload();
        return false;
    }
    LoadCompanyLogo(report);
    return true;
}

// The resistor list's handlers. The start handler can drop the result of listHasRows, since it has
// nothing further to do once the report is unloaded.
void setResistorListEvents(Report &report)
{
    report.onReportStart = [](Report &r) { listHasRows(r); };
    // Runs for each detail row: the stored Value is turned into its standard resistor text, so the
    // query must deliver a column of that name.
    report.onDetailFormat = [](Report &r) {
        const double value = r.dataControl().rows.field(QStringLiteral("Value")).toDouble();
        r.control(QStringLiteral("txtStdResistor")).text = GetStandardResistor(value, true).toString();
    };
    report.onPageFooterFormat = ShowPageNumber;
}

void setCapacitorListEvents(Report &report)
{
    // The capacitor list goes on to change controls after the row test, so it has to leave at once
    // when the report was unloaded.
    report.onReportStart = [](Report &r) {
        if (!listHasRows(r))
            return;
        // The code legend is an extra: an error ignored here leaves the list to run without it.
        ErrorBoundary(IgnoreError, [&] {
            r.control(QStringLiteral("lblCodes")).visible = true;
            r.control(QStringLiteral("lblFootNote"))
                .setCaption(QStringLiteral("(E) = Electrolytic Capacitor") + QStringLiteral("\r\n")
                            + QStringLiteral("(C) = Ceramic Disc Capacitor") + QStringLiteral("\r\n")
                            + QStringLiteral("(P) = Polypropylene Capacitor"));
        });
    };
    report.onDetailFormat = [](Report &r) {
        const double value = r.dataControl().rows.field(QStringLiteral("Value")).toDouble();
        r.control(QStringLiteral("txtStdCapacitor")).text = GetStandardCapacitor(value, 0, true).toString();
    };
    report.onPageFooterFormat = ShowPageNumber;
}

// This report has no rows to test, so its start handler only loads the logo.
void setSheetEvents(Report &report)
{
    report.onReportStart = LoadCompanyLogo;
    report.onPageFooterFormat = ShowPageNumber;
}

// The text export, to a file the user chooses.
void exportText(Report &report)
{
    // The report runs before the file is asked for, so a run that fails never brings up the
    // dialog.
    if (!report.run())
        return;
    const QString file = AskOutputFileName(QStringLiteral("Text Files (*.txt)|*.TXT|All Files (*.*)|*.*"),
                                           QStringLiteral(".txt"));
    if (!file.isEmpty())
        WriteReportFile([&] { return WriteReportText(report, file); });
}

// Shows the preview; a modeless preview refused while a modal window is open
// is shown modal instead.
void showPreview(const std::shared_ptr<Report> &report, bool &showModal)
{
    // showModal is the caller's variable: after a refusal it is set to true, and the second
    // attempt is made with that value.
    if (!reportPresenter().show(report, showModal)) {
        showModal = true;
        reportPresenter().show(report, showModal);
    }
}

}  // namespace

// Builds the report without running it, and gives null for a number other than 1 to 3. An empty
// query marks the report without data, which decides both the margins and whether a data source is
// set.
std::shared_ptr<Report> NumberedReport(short reportNumber, const QString &reportName)
{
    std::shared_ptr<Report> report;
    QString query;
    switch (reportNumber) {
    case 1:
        report = std::make_shared<Report>(QStringLiteral("rptResistors"));
        query = QStringLiteral("SELECT Value ") + QStringLiteral("FROM Resistors ") + QStringLiteral("ORDER BY Value ");
        setResistorListEvents(*report);
        break;
    case 2:
        report = std::make_shared<Report>(QStringLiteral("rptCapacitors"));
        // All columns are fetched here, whereas the resistor list asks for Value alone.
        query = QStringLiteral("SELECT * ") + QStringLiteral("FROM Capacitors ") + QStringLiteral("ORDER BY Value ");
        setCapacitorListEvents(*report);
        break;
    case 3:
        report = std::make_shared<Report>(QStringLiteral("rptTransistor01"));
        setSheetEvents(*report);
        break;
    default:
        return nullptr;
    }

    // The lists: 720 twips left and right (the 10800-twip title fits a Letter
    // page), 1080 top and bottom; the sheet 720 all round.
    if (query.isEmpty()) {
        PrepareReport(*report, 720, 720);
    } else {
        // A Letter page is 12240 twips wide, and 12240 - 2 x 720 leaves exactly the 10800 the
        // title needs.
        PrepareReport(*report, 720, 1080);
        DataControl &data = report->dataControl();
        // The lists use the connection the program currently has; the separate login and source
        // fields are left empty.
        data.ConnectionString = app().db.CurrentConnect;
        data.Source = query;
        data.UserID = QString();
        data.Provider = QString();
        data.DataSourceName = QString();
        data.DefaultDatabase = QString();
        data.Password = QString();
        // The footnote starts blank and is filled by the start handler only when there are rows.
        if (reportNumber == 2)
            report->control(QStringLiteral("lblFootNote")).setCaption(QString());
    }
    SetReportTitle(*report, reportName);
    return report;
}

void PrintReports(short reportNumber, const QString &reportName)
{
    bool showModal = false;
    std::shared_ptr<Report> report;
    // The report is declared outside the guarded part, so it outlives the lambda and is released
    // at the end of the function.
    Guarded(QStringLiteral("PrintReports"), [&] {
        report = NumberedReport(reportNumber, reportName);
        if (!report)
            return;

        // Modes 1 and 3 both print and differ only in the flag passed on; a mode not listed here
        // falls to the preview.
        switch (app().reports.ReportOutputMode) {
        case 1:
            reportPresenter().print(report, true);
            break;
        case 3:
            reportPresenter().print(report, false);
            break;
        case 4:
            // The file is asked for and written at once, and the user told where.
            if (!report->run())
                break;
            // An empty name means that the user cancelled or the file was not written, and then no
            // success message appears.
            if (const QString written = CreatePDFFile(*report, false, QString()); !written.isEmpty())
                MsgBox(QStringLiteral("The report was saved as ") + QDir::toNativeSeparators(written), Msg::Information,
                       app().program.MessageTitle);
            break;
        case 5:
            exportText(*report);
            break;
        default:
            report->WindowState = 2;
            showPreview(report, showModal);
            break;
        }
    }, {err::ObjectDoesNotSupport});
    // This gives up only the function's own reference; a shared copy held elsewhere keeps the
    // report alive.
    report.reset();
}

}  // namespace kv
