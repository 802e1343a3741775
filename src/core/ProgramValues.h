// Program-wide values, one plain struct per owning subsystem, reachable through
// app(). Tests reset them by assigning a fresh Globals.
#pragma once

#include "core/DataAccess.h"

#include <QColor>
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace kv {

// Values of the program itself, set at start-up.
struct ProgramValues
{
    QString ProgramFolder;   // the program's folder, "/"-terminated, case kept
    QString ProgramName;     // "Kelvane"
    QString ProgramTitle;    // "Kelvane Circuit Desk"
    QString ProgramVersion;  // "1.02.0010"
    QString ProgramDate;     // last-modified date of the program file, MM/DD/YYYY
    QString ApplicationTitle;  // the title other instances look for
    QString MessageTitle;
    QString MessageText;
    int MsgResponse = 0;
    bool DebugMode = false;
    QColor LockedBackColor;
    QColor NormalBackColor;
    QColor HighlightBackColor;
    QString ConfigFileName;
    QString DefaultDbPassword;
    QString CompanyShortName;
    QStringList CompanyLines;  // CompanyLines(1) is CompanyLines[0]
};

// The run log.
struct LogState
{
    QString ErrorText;
    QString ErrorLogCopy;
    QString LogHeaderText;
    std::optional<QTime> LastLogTime;
    std::shared_ptr<QFile> file;  // open from the first entry of the run
    int column = 0;               // print position on the current line
    bool examined = false;        // the previous run's log has been looked at
    bool started = false;         // this run's log has been begun (later opens append)
    bool refusalTold = false;     // why the log cannot be written has been said on standard error
};

// Databases and connections.
struct DatabaseState
{
    std::shared_ptr<Connection> ControlDatabase;
    std::shared_ptr<Connection> ControlConnection;
    std::shared_ptr<Connection> DbConnection;
    QString CurrentConnect;
    int CurrentProvider = 0;
    QString DatabasePath;
    int DbType = 0;
    QString DatabaseVersion;
};

// The settings record and what is derived from it.
struct SettingsRecord
{
    QString Version;
    int ProviderIndex = 0;
    QString dbConnect;
    bool Opt0 = false, Opt1 = false, Opt2 = false, Opt3 = false;
    QString Website;
    QString WebName;
    QString TechSupportEmail;
    QString MDACVersion;
    int Interval = 0;
    QDate LastDate;
    bool IsServerProduct = false;
    int MaxUsers = 0;
    bool UOpt0 = false, UOpt1 = false, UOpt2 = false, UOpt3 = false;
    QString UField0, UField1, UField2, UField3;
    QString ProductWebPage;
    QString WebSite2;
    QString WebName2;
    QString ProductFamily;

    bool PlainSettingsTable = false;
    QString NetworkFolder;
    QString UpdateFolder;
    // Column names of the settings row by position, and their type codes.
    QStringList ColumnNames;
    QList<FieldType> ColumnTypes;
};

// What the program shows about the database in use on the main menu
// (lblDatabase(0) and lblDatabase(1)); the main menu reads it when it loads.
struct DatabaseLabels
{
    QString kind;
    QString location;
};

// The form framework's shared state.
struct FormState
{
    std::array<short, 21> FormMode{};  // editing mode of each page slot
    QString DefaultStatusText;         // what an empty status message shows
    struct
    {
        double LastKeyTime = 0;        // seconds since midnight at the last key
        QString SearchText;
        const void *ComboWindow = nullptr;
    } ComboSearch;
    bool ChangesPending = false;
    // The field list of the window loaded last.
    QStringList FieldNames;
    QList<short> FieldDisableOn;
    QList<short> FieldTabNumbers;
    int FieldCount = 0;
    QString HelpFile;                  // the program's help file; empty without one
};

// What the report menu hands over to the report printing.
struct ReportState
{
    QString ReportFormName;        // the window that opened the report menu
    short ReportOutputMode = 2;    // 1 print with dialog, 2 view, 3 print, 4 PDF file, 5 text file
    std::array<QDate, 2> ReportDates;  // start and end date of the report run
    short CurrentUserLevel = 0;    // the user's level for the report list; nothing changes it
};

class StartupServices;     // core/Startup.h
class DatabaseChooser;     // core/WorkingConnection.h
class DatabaseStatusTest;  // core/WorkingConnection.h
class ApplicationUpdater;  // core/WorkingConnection.h
class MainWindowControl;   // core/MainWindow.h
class ReportPresenter;     // reports/ReportPresenter.h

// What the layers above core install for core and the form framework to call,
// each an interface declared beside its callers. Null until installed; the
// installer keeps the object alive while it is installed.
struct InstalledParts
{
    StartupServices *startup = nullptr;
    DatabaseChooser *databaseChooser = nullptr;
    DatabaseStatusTest *databaseStatusTest = nullptr;
    MainWindowControl *mainWindow = nullptr;
    ReportPresenter *reportPresenter = nullptr;
    ApplicationUpdater *applicationUpdater = nullptr;
};

struct Globals
{
    ProgramValues program;
    LogState log;
    DatabaseState db;
    SettingsRecord settings;
    DatabaseLabels databaseLabels;
    FormState form;
    ReportState reports;
    InstalledParts installed;
};

Globals &app();

// "1" -> CompanyLines(1), empty text when there is no such line.
QString CompanyLine(int index);

}  // namespace kv
