// Runs one SQL statement on a database file from a process of its own, for the
// tests of what another process's change does to a running program:
//
//   kelvane_sql_writer FILE PASSWORD SQL
#include "core/ControlDatabase.h"
#include "core/DataAccess.h"

#include <QCoreApplication>

#include <cstdio>

using namespace kv;

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: kelvane_sql_writer FILE PASSWORD SQL\n");
        return 2;
    }
    try {
        Connection db;
        db.setConnectionString(BuildConnectionString(2, QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), {}, {}));
        db.open();
        db.executeNative(QString::fromLocal8Bit(argv[3]));
        db.close();
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", e.description().toLocal8Bit().constData());
        return 1;
    }
    Connection::releaseSharedConnections();
    return 0;
}
