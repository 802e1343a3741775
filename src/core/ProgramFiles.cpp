#include "core/ProgramFiles.h"

#include "core/CatalogueFiles.h"
#include "core/ProgramValues.h"
#include "core/RunLog.h"
#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>

namespace kv {

QString ProgramFilePath(ProgramFile file, const QString &programFolder, const QString &programName, const QString &writtenFolder)
{
    const QString shipped = [&] {
        // Anything by the name (a folder or pipe too, a link to nothing) is what
        // was put there as the catalogue: opening it then says what is wrong.
        const QString cfg = FindFile(programFolder, programName + QStringLiteral(".CFG"));
        if (QFileInfo::exists(cfg) || IsSymbolicLink(cfg))
            return cfg;
        const QString folder = QDir(programFolder).filePath(programName + QStringLiteral(".cfg"));
        if (QFileInfo(folder).isDir())
            return folder;
        return FindFile(programFolder, programName + QStringLiteral(".mdb"));
    }();
    switch (file) {
    case ProgramFile::ShippedCatalogue:
        return shipped;
    case ProgramFile::Catalogue:
        if (QFileInfo(writtenFolder) == QFileInfo(programFolder))
            return shipped;
        return writtenFolder + QFileInfo(shipped).fileName();
    case ProgramFile::RunLog:
        return writtenFolder + programName + QStringLiteral(".log");
    case ProgramFile::ErrorLogCopy:
        return writtenFolder + programName + QStringLiteral("Error.log");
    case ProgramFile::Updates:
        return writtenFolder + QStringLiteral("Updates/");
    case ProgramFile::DefaultPdf:
        return writtenFolder + programName + QStringLiteral(".pdf");
    }
    return {};
}

QString WrittenFilesFolder()
{
    return WritableFolder(app().program.ProgramFolder);
}

bool UsesUserDataFolder()
{
    return !FolderIsWritable(app().program.ProgramFolder);
}

QString ProgramFilePath(ProgramFile file)
{
    const ProgramValues &p = app().program;
    return ProgramFilePath(file, p.ProgramFolder, p.ProgramName, WrittenFilesFolder());
}

void PrepareCatalogue()
{
    PrepareCatalogue(ProgramFilePath(ProgramFile::ShippedCatalogue), ProgramFilePath(ProgramFile::Catalogue));
}

void PrepareCatalogue(const QString &shipped, const QString &copy)
{
    if (copy == shipped || (!QFileInfo::exists(shipped) && !IsSymbolicLink(shipped)))
        return;
    const QString password = app().program.DefaultDbPassword;
    if (!QFileInfo::exists(copy)) {
        // A damaged shipped catalogue is refused here, not copied (the open is
        // the one start-up began on the worker thread).
        Connection::openDatabase(shipped, false, true, QStringLiteral(";PWD=") + quoteConnectionValue(password) + QLatin1Char(';'));
        CopyCatalogueFile(shipped, copy);
        rtnWriteLog(QStringLiteral("Catalogue copied for this user: ") + copy);
        return;
    }
    try {
        // The shipped file is opened read-only: it is never written.
        const QString key = QStringLiteral(";PWD=") + quoteConnectionValue(password) + QLatin1Char(';');
        const int shippedStamp = CatalogueStamp(*Connection::openDatabase(shipped, false, true, key));
        const int copyStamp = CatalogueStamp(*Connection::openDatabase(copy, false, true, key));
        if (shippedStamp == 0 || shippedStamp == copyStamp)
            return;
        const CatalogueRefresh done = RefreshCatalogueFile(shipped, copy, password);
        rtnWriteLog(QStringLiteral("Catalogue refreshed from the shipped catalogue (%1 rows; kept: %2 settings row(s), %3 added row(s), "
                                   "%4 changed or removed part(s))")
                        .arg(done.shippedRows)
                        .arg(done.settingsRows)
                        .arg(done.userRows)
                        .arg(done.userEdits));
    } catch (const AppError &error) {
        // The user's copy stays as it was, and serves this run.
        rtnWriteLog(QStringLiteral("Catalogue not refreshed (") + error.description() + QStringLiteral("); using ") + copy);
    }
}

}  // namespace kv
