/*
 * Opens a shared database for a command-line tool once its login is settled. The connection string
 * is checked for a password first, so a refused command line neither prompts nor connects. The
 * environment comes next, and ReadSecret is the last resort.
 */
#include "tools/ToolLogin.h"

#include "core/CatalogueFiles.h"
#include "core/ServerCatalogue.h"

#include <cstdio>
#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace kv::tools {

QString ReadSecret(const char *prompt)
{
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        std::fputs(prompt, stderr);
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r')  // typed or piped with CR LF
        line.pop_back();
    // The saved settings bring the echo back, and the line feed stands in for the Enter key that
    // was not echoed.
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fputs("\n", stderr);
    }
    return QString::fromStdString(line);
}

std::shared_ptr<Connection> OpenServerForTool(const QString &connect, const char *tool)
{
    for (const char *key : {"PWD", "Password"})
        if (!connectionValue(connect, QLatin1String(key)).isEmpty())
            throw UsageError{std::string(tool)
                             + ": a password on the command line can be read by every user of this computer;\n"
                               "leave PWD out and set KELVANE_SERVER_PASSWORD, or type the password when asked\n"};
    QString password = qEnvironmentVariable("KELVANE_SERVER_PASSWORD");
    // A variable that is set but empty counts as an answer: nothing is asked and the string goes
    // on without PWD. Piped input without the variable ends the same way.
    if (!qEnvironmentVariableIsSet("KELVANE_SERVER_PASSWORD") && isatty(STDIN_FILENO))
        password = ReadSecret("Password of the shared database (empty for none): ");
    return OpenServerDatabase(password.isEmpty() ? connect : withConnectionPair(connect, QStringLiteral("PWD"), password));
}

}  // namespace kv::tools
