// The working connection DbConnection that every window queries.
#pragma once

namespace kv {

class Connection;

// The database window: asks the user for another database. Installed in
// app().installed.databaseChooser by the windows that provide it.
class DatabaseChooser
{
public:
    virtual ~DatabaseChooser() = default;

    // Whether the user can be asked for another database now.
    virtual bool canChoose() const = 0;
    // Asks for it: a chosen database is left in CurrentConnect and DatabasePath.
    virtual void choose() = 0;
};

// The status test of a database outside the program's folder, which may log
// the program off. Installed in app().installed.databaseStatusTest.
class DatabaseStatusTest
{
public:
    virtual ~DatabaseStatusTest() = default;

    virtual void testDatabaseStatus() = 0;
};

// The network update that hands over to a newer program version. Installed in
// app().installed.applicationUpdater by the part that provides it.
class ApplicationUpdater
{
public:
    virtual ~ApplicationUpdater() = default;

    // majorUpdate: the major or the minor part of the version is newer.
    virtual void UpdateApplication(bool majorUpdate) = 0;
};

// The working connection; error 91 when it is not open.
Connection &WorkingDatabase();

// Opens DbConnection on the database chosen in the settings, asking for another
// database until one opens. Returns 0.
int rtnOpenNetworkDatabase();

// Opens DbConnection on CurrentConnect: 0 on success, else the error number
// (after the user chose to try again; Cancel ends the program).
long rtnOpenConnection();

// DatabaseVersion from the settings table of the database in use; errors ignored.
void LoadDatabaseInfo();

}  // namespace kv
