#include "forms/ReportPreview.h"

#include "platform/AppError.h"
#include "core/ProgramValues.h"
#include "platform/Dialogs.h"
#include "reports/Report.h"
#include "reports/ReportOutput.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

namespace kv {

namespace {

// Draws the report on the printer; a printer that refuses the job is a message.
void drawOnPrinter(Report &report, QPrinter &printer)
{
    try {
        DrawReport(report, printer);
        if (printer.printerState() == QPrinter::Error)
            throw AppError(err::PathFileAccess, QStringLiteral("The print job failed"));
    } catch (const AppError &error) {
        const QString where = printer.printerName().isEmpty() ? QString() : QStringLiteral(" on '%1'").arg(printer.printerName());
        MsgBox(QStringLiteral("'%1' could not be printed%2.\n%3.\nCheck the printer and try again.")
                   .arg(report.Tag, where, error.description()),
               Msg::Exclamation | Msg::OkOnly, app().program.ProgramTitle);
    }
}

}  // namespace

bool WidgetReportPresenter::show(std::shared_ptr<Report> report, bool modal)
{
    if (!modal && QApplication::activeModalWidget())
        return false;
    if (!report->run())
        return true;
    auto *preview = new QPrintPreviewDialog;
    preview->setObjectName(QStringLiteral("ReportPreview"));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(report->Tag);
    QObject::connect(preview, &QPrintPreviewDialog::paintRequested, preview, [report](QPrinter *printer) {
        printer->setFullPage(true);
        printer->setDocName(report->Tag);
        drawOnPrinter(*report, *printer);
    });
    if (report->WindowState == 2) {
        // The whole screen first, so that the preview fills it also where no
        // window manager acts on the maximized state.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            preview->setGeometry(screen->availableGeometry());
        preview->setWindowState(Qt::WindowMaximized);
    }
    if (modal) {
        preview->exec();
    } else {
        preview->setModal(false);
        preview->show();
    }
    return true;
}

void WidgetReportPresenter::print(std::shared_ptr<Report> report, bool withDialog)
{
    if (!report->run())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(report->Tag);
    printer.setCopyCount(report->Copies);
    if (preparePrinter)
        preparePrinter(printer);
    // A machine without a printer is normal: say so and go on. (Qt then makes the
    // printer a PDF file without a name, which nothing can be drawn on.)
    if (printer.outputFileName().isEmpty() && QPrinterInfo::availablePrinterNames().isEmpty()) {
        MsgBox(QStringLiteral("No printer is installed, so '%1' cannot be printed.\n"
                              "Install a printer, or choose PDF file or the preview in the report menu.")
                   .arg(report->Tag),
               Msg::Exclamation | Msg::OkOnly, app().program.ProgramTitle);
        return;
    }
    if (withDialog) {
        QPrintDialog dialog(&printer);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    drawOnPrinter(*report, printer);
}

WidgetReportPresenter &InstallReportPresenter()
{
    static WidgetReportPresenter presenter;
    app().installed.reportPresenter = &presenter;
    return presenter;
}

}  // namespace kv
