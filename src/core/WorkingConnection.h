// The working connection DbConnection that every window queries.
#pragma once

namespace kv {

class Connection;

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
