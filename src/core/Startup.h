// Program-wide values set at start-up, and the single way out of the program.
#pragma once

#include <QString>
#include <functional>

namespace kv {

// What start-up and the ending need from the program above core; the program
// installs it in app().installed.startup.
class StartupServices
{
public:
    virtual ~StartupServices() = default;

    // Ends this process when an earlier copy of the program is running.
    virtual void testDuplicateInstance() = 0;
    // Unloads every window, last loaded first.
    virtual void unloadAllForms() = 0;
};

// Folder, name, title, version and date of the program. `programFile` is the
// program's own file (the running executable when empty). An error sets DebugMode.
void SetProgramGlobals(const QString &programFile = {});

// CompanyShortName and CompanyLines from the company text.
void SetCompanyInfo();
void SetCompanyInfo(const QString &companyText);

// The splash window's company text: every ";" becomes " *".
QString SplashCompanyText(const QString &companyText);

// The local control database's file name: "Kelvane.cfg", or "Kelvane.mdb" when
// no .cfg file is in the program's folder.
QString ChooseConfigFileName(const QString &programFolder, const QString &programName);

// The database password setting: the environment value KELVANE_DB_PASSWORD when
// set, else the build's default.
QString ConfiguredDbPassword();

// Closes the log file and the control database handles. Errors are ignored.
void rtnCloseAll();
// Closes the working connection. Errors are ignored.
void rtnCloseConnection();
// Unloads every window, last loaded first. Errors are ignored.
void rtnUnloadAllForms();

// Program exit: close everything and end the process at once.
[[noreturn]] void ProgramExit();

}  // namespace kv
