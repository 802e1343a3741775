/*
 * Supplies the default update folder to a caller that has none; a folder already named is left as
 * it is, without a check that it exists.
 */
#include "core/Utilities.h"

#include "core/ErrorHandler.h"
#include "core/ProgramFiles.h"
#include "core/ProgramValues.h"
#include "core/RunLog.h"

#include <QDir>

namespace kv {

void CheckUpdateFolder(QString &folder)
{
    if (!folder.isEmpty())
        return;
    ErrorBoundary(IgnoreError, [&] {
        folder = ProgramFilePath(ProgramFile::Updates);
        if (!QDir(folder).exists()) {
            rtnWriteLog(QStringLiteral("Creating Update Folder: ") + folder);
            QDir().mkdir(folder);
        }
    });
}

}  // namespace kv
