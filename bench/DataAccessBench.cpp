// Reports what opening the control database and running its queries costs: the
// first open pays for the key derivation, later opens borrow the connection.
#include "core/CatalogueFiles.h"
#include "core/DataAccess.h"
#include "core/Startup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Kelvane.cfg"));
    const QString password = kv::ConfiguredDbPassword();
    kv::CreateCatalogue(file, password, QStringLiteral(KV_DATA_DIR));
    kv::Connection::releaseSharedConnections();
    const QString connect = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;JET OLEDB:Database Password=%2;Mode=ReadWrite;")
                                .arg(kv::quoteConnectionValue(file), kv::quoteConnectionValue(password));

    const auto timeOpen = [&] {
        QElapsedTimer t;
        t.start();
        kv::Connection c;
        c.setConnectionString(connect);
        c.open();
        return t.nsecsElapsed() / 1e6;
    };
    const double first = timeOpen();
    double later = 0;
    const int opens = 50;
    for (int i = 0; i < opens; ++i)
        later += timeOpen();
    out << "first open (key derivation): " << first << " ms\n";
    out << "later opens (shared connection): " << later / opens << " ms each\n";

    kv::Connection c;
    c.setConnectionString(connect);
    c.open();
    const QStringList queries = {
        QStringLiteral("SELECT * FROM Buttons WHERE FormName = 'MainMenu' AND IsActive = TRUE ORDER BY Index"),
        QStringLiteral("SELECT Value FROM Resistors WHERE VALUE >= 4230.0 AND VALUE <= 5170.0 ORDER BY Value"),
        QStringLiteral("SELECT Top 1 Value, Description FROM Wattage WHERE Value >= 0.288 ORDER BY Value"),
    };
    for (const QString &sql : queries) {
        const int runs = 2000;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < runs; ++i) {
            kv::Recordset rs = c.openRecordset(sql);
            rs.close();
        }
        out << (t.nsecsElapsed() / 1e3 / runs) << " us per query: " << sql << "\n";
    }
    return 0;
}
