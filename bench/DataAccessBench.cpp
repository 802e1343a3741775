// Reports what opening the control database and running its queries cost, for
// the encrypted catalogue beside a plain one (the same engine and the same rows,
// no key) as the reference.
//
// Connections to one file are shared within a process, so a second open of the
// same file is only a look-up. Every timed open here is a real one: the shared
// connections are dropped before it, so the file is opened and the schema read
// each time; the encrypted file's key is derived each time on one line, taken
// from the user's key cache on the other (a key cache of the benchmark's own,
// in a temporary folder). The look-up is reported on its own line.
//
//     bench_data_access [opens]      (default 15 real opens of each file)
#include "core/CatalogueFiles.h"
#include "core/DataAccess.h"
#include "core/KeyCache.h"
#include "core/Startup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

struct Database
{
    QString name;
    QString connect;
};

QString connectionString(const QString &file, const QString &password)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;JET OLEDB:Database Password=%2;Mode=ReadWrite;")
        .arg(kv::quoteConnectionValue(file), kv::quoteConnectionValue(password));
}

double openMs(const QString &connect)
{
    QElapsedTimer t;
    t.start();
    kv::Connection c;
    c.setConnectionString(connect);
    c.open();
    return t.nsecsElapsed() / 1e6;
}

QString spread(std::vector<double> values, const QString &unit)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return QStringLiteral("median %1 %4, min %2, max %3, N = %5")
        .arg(median, 0, 'f', 2)
        .arg(values.front(), 0, 'f', 2)
        .arg(values.back(), 0, 'f', 2)
        .arg(unit)
        .arg(n);
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    const int opens = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 15;
    QTemporaryDir dir;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));
    const QString password = kv::ConfiguredDbPassword();
    const QString encrypted = dir.filePath(QStringLiteral("Kelvane.cfg"));
    const QString plain = dir.filePath(QStringLiteral("Plain.cfg"));
    kv::CreateCatalogue(encrypted, password, QStringLiteral(KV_DATA_DIR));
    kv::CreateCatalogue(plain, QString(), QStringLiteral(KV_DATA_DIR));
    kv::Connection::releaseSharedConnections();
    const std::vector<Database> databases = {
        {QStringLiteral("encrypted"), connectionString(encrypted, password)},
        {QStringLiteral("plain (no key)"), connectionString(plain, QString())},
    };

    out << "Real opens (shared connections dropped before each open):\n";
    std::vector<double> derived;
    for (int i = 0; i < opens; ++i) {
        kv::Connection::releaseSharedConnections();
        QFile::remove(kv::KeyCachePath());
        derived.push_back(openMs(databases.front().connect));
    }
    out << "  " << QStringLiteral("encrypted, key derived").leftJustified(24) << spread(derived, QStringLiteral("ms")) << "\n";
    for (const Database &db : databases) {
        std::vector<double> times;
        for (int i = 0; i < opens; ++i) {
            kv::Connection::releaseSharedConnections();
            times.push_back(openMs(db.connect));
        }
        const QString name = db.name == QLatin1String("encrypted") ? QStringLiteral("encrypted, key cached") : db.name;
        out << "  " << name.leftJustified(24) << spread(times, QStringLiteral("ms")) << "\n";
    }
    out.flush();

    out << "Second open of an open file (a look-up of the shared connection):\n";
    for (const Database &db : databases) {
        kv::Connection::releaseSharedConnections();
        kv::Connection held;
        held.setConnectionString(db.connect);
        held.open();
        std::vector<double> times;
        for (int i = 0; i < 200; ++i)
            times.push_back(openMs(db.connect) * 1000);
        out << "  " << db.name.leftJustified(16) << spread(times, QStringLiteral("us")) << "\n";
    }

    const QStringList queries = {
        QStringLiteral("SELECT * FROM Buttons WHERE FormName = 'MainMenu' AND IsActive = TRUE ORDER BY Index"),
        QStringLiteral("SELECT Value FROM Resistors WHERE VALUE >= 4230.0 AND VALUE <= 5170.0 ORDER BY Value"),
        QStringLiteral("SELECT Top 1 Value, Description FROM Wattage WHERE Value >= 0.288 ORDER BY Value"),
    };
    out << "Queries on an open connection (mean of 2000 runs each):\n";
    for (const QString &sql : queries) {
        out << "  " << sql << "\n";
        for (const Database &db : databases) {
            kv::Connection::releaseSharedConnections();
            kv::Connection c;
            c.setConnectionString(db.connect);
            c.open();
            const int runs = 2000;
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < runs; ++i) {
                kv::Recordset rs = c.openRecordset(sql);
                rs.close();
            }
            out << "    " << db.name.leftJustified(16) << QString::number(t.nsecsElapsed() / 1e3 / runs, 'f', 2) << " us\n";
        }
    }
    return 0;
}
