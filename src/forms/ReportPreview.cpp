#include "forms/ReportPreview.h"

#include "core/ErrorHandler.h"
#include "core/ProgramValues.h"
#include "reports/Report.h"
#include "reports/ReportOutput.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

namespace kv {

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
        ErrorBoundary(IgnoreError, [&] { DrawReport(*report, *printer); });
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
    if (withDialog) {
        QPrintDialog dialog(&printer);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    DrawReport(*report, printer);
}

WidgetReportPresenter &InstallReportPresenter()
{
    static WidgetReportPresenter presenter;
    app().installed.reportPresenter = &presenter;
    return presenter;
}

}  // namespace kv
