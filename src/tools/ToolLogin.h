// How the command-line tools log in to a shared database named on their
// command line: never with a password on the command line itself.
#pragma once

#include "core/DataAccess.h"

#include <QString>

#include <memory>
#include <string>

namespace kv::tools {

// A command line that must not be run as it stands; the tool prints the text
// and ends with status 2.
struct UsageError
{
    std::string text;
};

// A line read from standard input; at a terminal `prompt` is shown first and
// what is typed is not echoed.
QString ReadSecret(const char *prompt);

// Opens the shared database of the ODBC connection string `connect`. The login
// password comes from KELVANE_SERVER_PASSWORD, else it is asked for at a
// terminal; a password in `connect` is refused with a UsageError naming
// `tool`, before anything connects.
std::shared_ptr<Connection> OpenServerForTool(const QString &connect, const char *tool);

}  // namespace kv::tools
