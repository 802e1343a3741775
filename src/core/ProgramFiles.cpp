#include "core/ProgramFiles.h"

#include "core/CatalogueFiles.h"
#include "core/ProgramValues.h"
#include "core/RunLog.h"
#include "platform/Files.h"

#include <QFileInfo>

namespace kv {

QString ProgramFilePath(ProgramFile file, const QString &programFolder, const QString &programName, const QString &writtenFolder)
{
    const QString shipped = [&] {
        const QString cfg = FindFile(programFolder, programName + QStringLiteral(".CFG"));
        return QFileInfo(cfg).isFile() ? cfg : FindFile(programFolder, programName + QStringLiteral(".mdb"));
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
    if (copy == shipped || !QFileInfo(shipped).isFile())
        return;
    const QString password = app().program.DefaultDbPassword;
    if (!QFileInfo::exists(copy)) {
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
        rtnWriteLog(QStringLiteral("Catalogue refreshed from the shipped catalogue (%1 rows; kept: %2 settings row(s), %3 added row(s))")
                        .arg(done.shippedRows)
                        .arg(done.settingsRows)
                        .arg(done.userRows));
    } catch (const AppError &error) {
        // The user's copy stays as it was, and serves this run.
        rtnWriteLog(QStringLiteral("Catalogue not refreshed (") + error.description() + QStringLiteral("); using ") + copy);
    }
}

}  // namespace kv
