// Reports what the standard value look-ups cost as the catalogue grows: the
// catalogue built from data/, then with 10 and 100 times the rows in Resistors
// and Capacitors, each with its indexes and without them.
//
// The added rows lie below zero, outside the range of every look-up, so each
// look-up finds the same rows at every size: what grows is only the table it
// searches. With the indexes the cost stays flat; without them every look-up
// reads the whole table and sorts what it found.
//
// Then a calculation's look-ups (the catalogue held in memory) on the file
// against the shared database, paired in one run, when KELVANE_BENCH_MARIADB
// holds an ODBC connection string to a MariaDB server whose user may create
// databases named kelvane_...; the catalogue is built in a new database there,
// dropped at the end.
//
//     bench_catalogue_lookup [repeats]     (default 20 passes over the values)
#include "calc/Catalogue.h"
#include "calc/StandardValues.h"
#include "core/CatalogueFiles.h"
#include "core/DataAccess.h"
#include "core/ProgramValues.h"
#include "core/ServerCatalogue.h"
#include "core/Startup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Adds (factor - 1) copies of the table's rows, each copy moved below zero.
void grow(kv::Connection &db, const QString &table, const QString &columns, int factor)
{
    const QString others = columns.isEmpty() ? QString() : QStringLiteral(", ") + columns;
    db.beginTransaction();
    for (int copy = 1; copy < factor; ++copy)
        db.executeNative(QStringLiteral("INSERT INTO %1 (\"Value\"%2) SELECT -(\"Value\" + %3)%2 FROM %1 WHERE \"Value\" > 0")
                             .arg(table, others, QString::number(copy * 1e9, 'f', 0)));
    db.commit();
}

long rows(kv::Connection &db, const QString &table)
{
    kv::Recordset rs = db.queryNative(QStringLiteral("SELECT count(*) FROM %1").arg(table));
    return long(rs.field(0).toLongLong());
}

// Values spread over each series' range, in even steps of their logarithm.
std::vector<double> spread(double from, double to, int count)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(from * std::pow(to / from, double(i) / (count - 1)));
    return values;
}

// Microseconds per call: the mean of one pass over the values, the median of
// the passes (a busy machine shows as a few slow passes).
template<typename LookUp>
double timeLookUps(const std::vector<double> &values, int repeats, LookUp lookUp)
{
    std::vector<double> passes;
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer t;
        t.start();
        for (double v : values)
            lookUp(v);
        passes.push_back(t.nsecsElapsed() / 1e3 / double(values.size()));
    }
    std::sort(passes.begin(), passes.end());
    return passes[passes.size() / 2];
}

// A calculation's look-ups on the working connection: the catalogue made for
// each look-up, as each calculation makes its own.
double timeCalculationLookUps(const std::vector<double> &values, int repeats)
{
    return timeLookUps(values, repeats, [](double v) { kv::DbCatalogue().standardResistor(v, false); });
}

// The same look-ups on the local file and on a new database of the server.
void fileAgainstServer(QTextStream &out, const QString &server, const QString &file, const QString &password, int repeats)
{
    const std::vector<double> values = spread(1.2, 9.0e6, 60);
    const QString name = QStringLiteral("kelvane_b%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    static const QRegularExpression database(QStringLiteral("(^|;)\\s*DATABASE\\s*=[^;]*"), QRegularExpression::CaseInsensitiveOption);
    const QString connect = QString(server).replace(database, QStringLiteral("\\1DATABASE=") + name);
    try {
        // The file made first: one written a moment ago is checked more closely.
        kv::CreateCatalogue(file, password, QStringLiteral(KV_DATA_DIR));
        kv::OpenServerDatabase(server)->executeNative(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_bin").arg(name));
        kv::CreateServerCatalogue(*kv::OpenServerDatabase(connect), QStringLiteral(KV_DATA_DIR));
        std::vector<double> onFile, onServer;
        for (int round = 0; round < 5; ++round) {
            for (const bool shared : {false, true}) {
                auto db = std::make_shared<kv::Connection>();
                db->setConnectionString(shared ? connect
                                               : QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;JET OLEDB:Database Password=%2;")
                                                     .arg(kv::quoteConnectionValue(file), kv::quoteConnectionValue(password)));
                db->open();
                kv::app().db.DbConnection = db;
                kv::DbCatalogue().standardResistor(1000, false);  // the tables loaded
                (shared ? onServer : onFile).push_back(timeCalculationLookUps(values, repeats));
                kv::app().db.DbConnection.reset();
            }
        }
        std::sort(onFile.begin(), onFile.end());
        std::sort(onServer.begin(), onServer.end());
        const double fileMedian = onFile[onFile.size() / 2], serverMedian = onServer[onServer.size() / 2];
        out << QStringLiteral("\nA calculation's resistor look-up, the tables in memory, microseconds per call (median of 5 paired rounds):\n"
                              "  the file %1, the shared MariaDB %2: ratio %3 (goal: 1.5 or less)\n")
                   .arg(fileMedian, 0, 'f', 2)
                   .arg(serverMedian, 0, 'f', 2)
                   .arg(serverMedian / fileMedian, 0, 'f', 2);
    } catch (const kv::AppError &e) {
        out << "\nThe shared database could not be measured: " << e.description() << "\n";
    }
    try {
        kv::OpenServerDatabase(server)->executeNative(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    } catch (const kv::AppError &) {
    }
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    const int repeats = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 20;
    QTemporaryDir dir;
    const QString password = kv::ConfiguredDbPassword();
    const std::vector<double> resistors = spread(1.2, 9.0e6, 60);
    const std::vector<double> capacitors = spread(2.0e-6, 8.0e3, 60);
    const std::vector<double> wattages = spread(0.01, 40, 60);

    out << "Standard value look-ups, microseconds per call (median of " << repeats << " passes over 60 values each):\n\n";
    out << QStringLiteral("%1 %2 %3 | %4 %5 %6 %7\n")
               .arg(QStringLiteral("size"), -5)
               .arg(QStringLiteral("Resistors"), 9)
               .arg(QStringLiteral("Capacitors"), 10)
               .arg(QStringLiteral("resistor"), 16)
               .arg(QStringLiteral("capacitor"), 16)
               .arg(QStringLiteral("electrolytic"), 16)
               .arg(QStringLiteral("wattage"), 16);
    out << QStringLiteral("%1 | %2 %3 %4 %5\n")
               .arg(QString(), 26)
               .arg(QStringLiteral("index / none"), 16)
               .arg(QStringLiteral("index / none"), 16)
               .arg(QStringLiteral("index / none"), 16)
               .arg(QStringLiteral("index / none"), 16);
    out.flush();

    for (int factor : {1, 10, 100}) {
        double withIndex[4] = {}, withoutIndex[4] = {};
        long resistorRows = 0, capacitorRows = 0;
        for (bool indexed : {true, false}) {
            const QString file = dir.filePath(QStringLiteral("x%1-%2.cfg").arg(factor).arg(indexed ? "indexed" : "plain"));
            kv::CreateCatalogue(file, password, QStringLiteral(KV_DATA_DIR));
            auto db = std::make_shared<kv::Connection>();
            db->setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;JET OLEDB:Database Password=%2;")
                                        .arg(kv::quoteConnectionValue(file), kv::quoteConnectionValue(password)));
            db->open();
            grow(*db, QStringLiteral("Resistors"), QString(), factor);
            grow(*db, QStringLiteral("Capacitors"), QStringLiteral("Electrolytic, Ceramic, Polypropylene"), factor);
            if (!indexed) {
                db->executeNative(QStringLiteral("DROP INDEX ResistorsByValue; DROP INDEX CapacitorsByValue; DROP INDEX WattageByValue;"));
            }
            resistorRows = rows(*db, QStringLiteral("Resistors"));
            capacitorRows = rows(*db, QStringLiteral("Capacitors"));
            kv::app().db.DbConnection = db;
            double *result = indexed ? withIndex : withoutIndex;
            result[0] = timeLookUps(resistors, repeats, [](double v) { kv::GetStandardResistor(v, false); });
            result[1] = timeLookUps(capacitors, repeats, [](double v) { kv::GetStandardCapacitor(v, 0, false); });
            result[2] = timeLookUps(capacitors, repeats, [](double v) { kv::GetStandardCapacitor(v, 1, false); });
            result[3] = timeLookUps(wattages, repeats, [](double v) { kv::GetStandardWattage(v, false); });
            kv::app().db.DbConnection.reset();
            db.reset();
            kv::Connection::releaseSharedConnections();
        }
        QString line = QStringLiteral("x%1 %2 %3 |").arg(factor, -4).arg(resistorRows, 9).arg(capacitorRows, 10);
        for (int i = 0; i < 4; ++i)
            line += QStringLiteral(" %1 / %2").arg(withIndex[i], 7, 'f', 1).arg(withoutIndex[i], 6, 'f', 1);
        out << line << "\n";
        out.flush();
    }
    out << "\nWattage is not grown; its column shows the noise of the machine.\n";
    const QString server = qEnvironmentVariable("KELVANE_BENCH_MARIADB");
    if (server.isEmpty())
        out << "\nNo shared database measured: KELVANE_BENCH_MARIADB holds no connection string.\n";
    else
        fileAgainstServer(out, server, dir.filePath(QStringLiteral("paired.cfg")), password, repeats);
    kv::Connection::releaseSharedConnections();
    return 0;
}
