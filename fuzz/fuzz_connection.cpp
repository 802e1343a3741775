// Connection strings: the reader takes any text, and a string built from any
// database, password, server and login gives each of them back unchanged from
// its own key, adds no key and keeps its provider, so a ";" or "}" in a value
// never changes what the string connects to.
#include "FuzzProgram.h"

using namespace kv;
using namespace kv::fuzz;

namespace {

void expect(const QString &connect, const char *key, const QString &wanted)
{
    const QString read = ParseDBConnect(connect, QString::fromLatin1(key));
    check(read == wanted, "a connection string does not give a value back",
          QStringLiteral("key %1 reads [%2], given [%3] in [%4]").arg(QLatin1String(key), read, wanted, connect));
}

}  // namespace

// The catalogue is built before the first input, so its cost never counts
// against an input's time.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    openFuzzProgram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    openFuzzProgram();
    const int provider = 1 + data[0] % 5;
    const QStringList e = entries(data + 1, size - 1, 4);
    const QString &database = e[0], &password = e[1], &server = e[2], &user = e[3];

    // Any text read as a connection string ends.
    const QString whole = QString::fromUtf8(bytes(data + 1, size - 1));
    for (const char *key : {"Provider", "Data Source=", "PWD", "DRIVER", "="})
        ParseDBConnect(whole, QString::fromLatin1(key));
    const int dialect = SqlDialectOf(whole);
    check(dialect == 1 || dialect == 2 || dialect == 4 || dialect == 5, "an unknown database type", whole);

    const QString connect = BuildConnectionString(provider, database, password, server, user);
    const int dialects[] = {0, 2, 2, 1, 4, 5};
    check(SqlDialectOf(connect) == dialects[provider], "a value changed the database type", connect);
    switch (provider) {
    case 1:
    case 2:
        expect(connect, "Provider", provider == 1 ? QStringLiteral("Microsoft.Jet.OLEDB.3.51") : QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
        expect(connect, "Data Source", database);
        expect(connect, "Jet OLEDB:Database Password", password);
        expect(connect, "Mode", QStringLiteral("ReadWrite"));
        break;
    case 3:
        expect(connect, "UID", user);
        expect(connect, "PWD", password);
        expect(connect, "SERVER", server);
        expect(connect, "DATABASE", database);
        expect(connect, "DRIVER", QStringLiteral("SQL Server"));
        break;
    case 4:
        expect(connect, "Provider", QStringLiteral("MSDAORA.1"));
        expect(connect, "Password", password);
        expect(connect, "User ID", user);
        expect(connect, "Data Source", server);
        expect(connect, "Persist Security Info", QStringLiteral("True"));
        break;
    case 5:
        if (server.startsWith(QLatin1Char('/'))) {
            expect(connect, "SERVER", QStringLiteral("localhost"));
            expect(connect, "SOCKET", server);
        } else {
            expect(connect, "SERVER", server);
            expect(connect, "SOCKET", QString());
        }
        expect(connect, "DATABASE", database);
        expect(connect, "UID", user);
        expect(connect, "PWD", password);
        expect(connect, "OPTION", QStringLiteral("165932"));
        break;
    }
    return 0;
}
