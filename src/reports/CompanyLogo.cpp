/*
 * Looks in the program folder for CompanyLogo with five extensions in turn and returns what
 * FindFile gives for the first that exists.
 */
#include "reports/CompanyLogo.h"

#include "core/ProgramValues.h"
#include "platform/Files.h"

namespace kv {

QString CompanyLogoFile()
{
    const QString folder = app().program.ProgramFolder;
    for (const char *extension : {".GIF", ".BMP", ".JPG", ".PNG", ".SVG"}) {
        const QString name = QStringLiteral("CompanyLogo") + QLatin1String(extension);
        if (FileExists(folder, name))
            return FindFile(folder, name);
    }
    return {};
}

}  // namespace kv
