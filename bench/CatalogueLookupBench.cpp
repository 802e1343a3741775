// Reports what the standard value look-ups cost as the catalogue grows: the
// catalogue built from data/, then with 10 and 100 times the rows in Resistors
// and Capacitors, each with its indexes and without them.
//
// The added rows lie below zero, outside the range of every look-up, so each
// look-up finds the same rows at every size: what grows is only the table it
// searches. With the indexes the cost stays flat; without them every look-up
// reads the whole table and sorts what it found.
//
//     bench_catalogue_lookup [repeats]     (default 20 passes over the values)
#include "calc/StandardValues.h"
#include "core/CatalogueFiles.h"
#include "core/DataAccess.h"
#include "core/ProgramValues.h"
#include "core/Startup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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
    return 0;
}
