/*
 * Chooses an output file, writes a report to it as PDF and returns its name only when the writing
 * succeeded. The file dialog and the handling of unwritable files are separate functions, so that
 * other export formats can use them too.
 */
#include "reports/CreatePDFFile.h"

#include "core/ErrorHandler.h"
#include "core/ProgramFiles.h"
#include "core/ProgramValues.h"
#include "platform/Dialogs.h"
#include "reports/ReportOutput.h"

#include <QDir>

namespace kv {

QString AskOutputFileName(const QString &filter, const QString &extension)
{
    const ProgramValues &p = app().program;
    FileDialogRequest request;
    request.title = QStringLiteral("Select Output File Name");
    request.folder = WrittenFilesFolder();
    request.fileName = p.ProgramName + extension;
    request.filter = filter;
    // The leading dot is cut off: ".pdf" gives "PDF".
    request.defaultSuffix = extension.mid(1).toUpper();
    request.forSaving = true;
    return dialogs().fileName(request);
}

bool WriteReportFile(const std::function<bool()> &write)
{
    try {
        return write();
    } catch (const AppError &error) {
        // A full disk or a folder that cannot be written is no reason to end:
        // nothing was written, and the user may choose another file.
        if (error.number() != err::PathFileAccess)
            throw;
        MsgBox(QStringLiteral("The file could not be written:\n%1\n\nNo file was saved. "
                              "Free some disk space or choose another folder, then try again.")
                   .arg(error.description()),
               Msg::Exclamation | Msg::OkOnly, app().program.ProgramTitle);
        return false;
    }
}

QString CreatePDFFile(Report &report, bool silent, const QString &fileName)
{
    QString written;
    // The working folder is noted before the dialog and the export run, and put back once the
    // guarded part is over, whether or not a file was written.
    const QString currentFolder = QDir::currentPath();
    Guarded(QStringLiteral("CreatePDFFile"), [&] {
        QString output = fileName;
        // Silent wins over a file name passed in, and no dialog opens.
        if (silent)
            output = ProgramFilePath(ProgramFile::DefaultPdf);
        else if (output.isEmpty())
            output = AskOutputFileName(QStringLiteral("Adobe Acrobat Files (*.pdf)|*.PDF|All Files (*.*)|*.*"),
                                       QStringLiteral(".pdf"));
        if (output.isEmpty())
            return;  // cancelled: no file
        // A false result leaves the returned name empty, so callers can take any text as proof of
        // a written file.
        if (WriteReportFile([&] { return WriteReportPdf(report, output); }))
            written = output;
    });
    QDir::setCurrent(currentFolder);
    return written;
}

}  // namespace kv
