// The status test of a database outside the program's folder: in use or gone,
// under maintenance (older than the program) or newer (a new program version
// has been released).
#pragma once

#include "platform/AppError.h"

#include <QString>

namespace kv {

// The three parts of a version text, each read as a leading number and
// rounded; a missing part is 0.
struct VersionParts
{
    long major = 0;
    long minor = 0;
    long revision = 0;
};
VersionParts ParseVersion(const QString &version);

// How the database's version stands to the program's.
enum class VersionStanding { Same, Older, NewerMajor, NewerRevision };
VersionStanding CompareVersions(const VersionParts &database, const VersionParts &program);

// What the status test makes of an error of the database.
enum class StatusFault {
    NoSettingsTable,      // the database has no settings table
    NoProgramNameColumn,  // a settings table without the ProgramName column
    Skipped,              // a missing column or a Null: the step is skipped
    InUse,                // locked or in use by someone else
    NotAvailable,         // file, path or server not there
    Other
};
StatusFault ClassifyStatusError(const AppError &error);

// The status test (see the database window and the logoff window).
void TestDatabaseStatus();

// Installs TestDatabaseStatus as app().installed.databaseStatusTest.
void InstallDatabaseStatusTest();

}  // namespace kv
