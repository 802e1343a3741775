#include "core/Utilities.h"

#include "core/ErrorHandler.h"
#include "core/ProgramValues.h"
#include "core/RunLog.h"

#include <QDir>

namespace kv {

void CheckUpdateFolder(QString &folder)
{
    if (!folder.isEmpty())
        return;
    ErrorBoundary(IgnoreError, [&] {
        folder = app().program.ProgramFolder + QStringLiteral("Updates/");
        if (!QDir(folder).exists()) {
            rtnWriteLog(QStringLiteral("Creating Update Folder: ") + folder);
            QDir(app().program.ProgramFolder).mkdir(QStringLiteral("Updates"));
        }
    });
}

}  // namespace kv
