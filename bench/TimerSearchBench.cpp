// Reports what the timer's search for catalogue parts costs, beside the cost
// of one plain catalogue query in the same run:
//  - the query: the catalogue resistors between the timer's limits;
//  - the whole calculation of catalogue parts on the catalogue built from
//    data/ (its query, the search and the report of the nearest row);
//  - the search alone over 200 resistors in steps of 3.5 % (every nearby R2 is
//    tried), at each tolerance of the timer's range.
// The answer is wanted within 5 ms.
//
//     bench_timer_search [repeats]     (default 50)
#include "calc/Catalogue.h"
#include "calc/Timer.h"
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

// Milliseconds per call: the median of the repeats (a busy machine shows as a
// few slow calls).
template<typename Work>
double timeMs(int repeats, Work work)
{
    std::vector<double> calls;
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer t;
        t.start();
        work();
        calls.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(calls.begin(), calls.end());
    return calls[calls.size() / 2];
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    const int repeats = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 50;
    QTemporaryDir dir;
    const QString password = kv::ConfiguredDbPassword();
    const QString file = dir.filePath(QStringLiteral("timer.cfg"));
    kv::CreateCatalogue(file, password, QStringLiteral(KV_DATA_DIR));
    auto db = std::make_shared<kv::Connection>();
    db->setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;JET OLEDB:Database Password=%2;")
                                .arg(kv::quoteConnectionValue(file), kv::quoteConnectionValue(password)));
    db->open();
    kv::app().db.DbConnection = db;

    const kv::DbCatalogue catalogue;
    const std::optional<kv::TimerRange> range = kv::TimerRangeOf(catalogue.timerLimits());
    if (!range) {
        out << "The catalogue has no usable timer limits.\n";
        return 1;
    }
    kv::TimerInput in;
    in.type = 3;
    in.hzText = QStringLiteral("1000");
    in.c1Text = QStringLiteral("0.056");
    in.toleranceText = QStringLiteral("5");
    in.dutyText = QStringLiteral("60");
    in.range = *range;

    out << "Timer search, milliseconds per call (median of " << repeats << " calls):\n\n";
    const double query = timeMs(repeats, [&] { catalogue.resistorValues(range->rMin, range->rMax); });
    out << QStringLiteral("%1 %2\n").arg(QStringLiteral("one catalogue query (resistors in range)"), -58).arg(query, 8, 'f', 3);
    kv::Outcome outcome;
    const double whole = timeMs(repeats, [&] { outcome = kv::SolveTimer(in, catalogue); });
    out << QStringLiteral("%1 %2\n").arg(QStringLiteral("calculation of catalogue parts, 1 kHz, 60 %, 5 %"), -58).arg(whole, 8, 'f', 3);

    QVector<float> resistors;
    for (int i = 0; i < kv::TimerSearchLimit; ++i)
        resistors << float(1000.0 * std::pow(1.035, i));
    double slowest = whole;
    for (const float tolerance : {0.01f, 0.05f, 0.2f, 0.5f}) {
        kv::TimerSearch search;
        const double alone = timeMs(repeats, [&] { search = kv::FindStandardTimerParts(1000, 0.056e-6f, tolerance, 0.6f, resistors); });
        slowest = std::max(slowest, alone);
        out << QStringLiteral("%1 %2   (%3 rows%4)\n")
                   .arg(QStringLiteral("search alone, 200 resistors, tolerance %1 %").arg(tolerance * 100, 0, 'f', 0), -58)
                   .arg(alone, 8, 'f', 3)
                   .arg(search.rows.size())
                   .arg(search.overflow ? QStringLiteral(", stopped at the row limit") : QString());
    }
    out << "\nWanted within 5 ms: " << (slowest <= 5.0 ? "met" : "NOT met") << " (slowest " << QString::number(slowest, 'f', 3)
        << " ms, " << QString::number(slowest / std::max(query, 1e-6), 'f', 1) << " times one query)\n";

    // The catalogue grown to 10 and 100 times its resistors, each copy a
    // little off the original values: the search has more resistors in range
    // than it takes and refuses; the refusal should cost what it costs at 1×.
    out << "\nThe same calculation as the catalogue grows (a refusal past " << kv::TimerSearchLimit << " resistors in range):\n";
    out << QStringLiteral("%1 %2\n").arg(QStringLiteral("x1"), -58).arg(whole, 8, 'f', 3);
    const qint64 original = db->queryNative(QStringLiteral("SELECT MAX(ID) AS n FROM Resistors")).field(QStringLiteral("n")).toLongLong();
    int copies = 1;
    for (const int times : {10, 100}) {
        for (; copies < times; ++copies)
            db->executeNative(QStringLiteral("INSERT INTO Resistors (ID, Value) SELECT ID + ?, Value * ? FROM Resistors WHERE ID <= ?"),
                              {original * copies, 1.0 + copies * 1e-4, original});
        const double grown = timeMs(repeats, [&] { outcome = kv::SolveTimer(in, catalogue); });
        out << QStringLiteral("%1 %2   (%3)\n")
                   .arg(QStringLiteral("x%1").arg(times), -58)
                   .arg(grown, 8, 'f', 3)
                   .arg(outcome.message().left(60));
    }

    kv::app().db.DbConnection.reset();
    db.reset();
    kv::Connection::releaseSharedConnections();
    return 0;
}
