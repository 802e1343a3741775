/*
 * Makes the values of a standard E series between two bounds and merges a list of values into the
 * Resistors or Capacitors table. The series come from two stored decades, E24 and E192, which
 * SeriesValues thins out and scales. A fill reads the table in ascending order, sorts the wanted
 * values into those present and those to write, and stops there for a preview. Otherwise it writes
 * in one transaction, with new IDs counted on from the table's highest.
 */
#include "calc/StandardSeries.h"

#include "core/Transaction.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace kv {
namespace {

// E24 and E192 as the standard lists them; each coarser series is every second
// value of the next finer one.
const QVector<int> E24 = {100, 110, 120, 130, 150, 160, 180, 200, 220, 240, 270, 300,
                          330, 360, 390, 430, 470, 510, 560, 620, 680, 750, 820, 910};
const QVector<int> E192 = {
    100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114, 115, 117, 118, 120, 121, 123, 124, 126, 127, 129, 130, 132,
    133, 135, 137, 138, 140, 142, 143, 145, 147, 149, 150, 152, 154, 156, 158, 160, 162, 164, 165, 167, 169, 172, 174, 176,
    178, 180, 182, 184, 187, 189, 191, 193, 196, 198, 200, 203, 205, 208, 210, 213, 215, 218, 221, 223, 226, 229, 232, 234,
    237, 240, 243, 246, 249, 252, 255, 258, 261, 264, 267, 271, 274, 277, 280, 284, 287, 291, 294, 298, 301, 305, 309, 312,
    316, 320, 324, 328, 332, 336, 340, 344, 348, 352, 357, 361, 365, 370, 374, 379, 383, 388, 392, 397, 402, 407, 412, 417,
    422, 427, 432, 437, 442, 448, 453, 459, 464, 470, 475, 481, 487, 493, 499, 505, 511, 517, 523, 530, 536, 542, 549, 556,
    562, 569, 576, 583, 590, 597, 604, 612, 619, 626, 634, 642, 649, 657, 665, 673, 681, 690, 698, 706, 715, 723, 732, 741,
    750, 759, 768, 777, 787, 796, 806, 816, 825, 835, 845, 856, 866, 876, 887, 898, 909, 920, 931, 942, 953, 965, 976, 988};

// Starts at the first value, so 100 stays in whatever series is made: E24 with n = 8 gives 100,
// 220 and 470, which is E3. n must be positive, as the index moves on by it.
QVector<int> everyNth(const QVector<int> &values, int n)
{
    QVector<int> out;
    for (qsizetype i = 0; i < values.size(); i += n)
        out << values[i];
    return out;
}

// The stored value equal to `value`, among values sorted ascending; -1 when none.
qsizetype findPart(const QVector<double> &sorted, double value)
{
    // The search starts a little below the value, so that a stored double whose last bits differ
    // on the low side is not passed over; SamePartValue then decides. The binary search needs an
    // ascending list, which the callers' ORDER BY gives.
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), value * (1 - 1e-9));
    return it != sorted.end() && SamePartValue(*it, value) ? it - sorted.begin() : -1;
}

qint64 nextId(Connection &db, const QString &table)
{
    Recordset rs = db.openRecordset(QStringLiteral("SELECT Max(ID) FROM %1").arg(table));
    // Max over an empty table is one row holding null, so the first ID is 1.
    return rs.eof() || rs.field(0).isNull() ? 1 : rs.field(0).toLongLong() + 1;
}

}  // namespace

bool SamePartValue(double a, double b)
{
    // The tolerance grows with the values and so serves picofarads and megohms alike: 4.7e-6 at 4
    // 700, 1e-15 at 0.000001. With <=, two zeros are equal.
    return std::abs(a - b) <= 1e-9 * std::max(std::abs(a), std::abs(b));
}

std::optional<ESeries> SeriesNamed(const QString &name)
{
    for (const ESeries s : {ESeries::E3, ESeries::E6, ESeries::E12, ESeries::E24, ESeries::E48, ESeries::E96, ESeries::E192})
        if (SeriesName(s).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return s;
    return std::nullopt;
}

QString SeriesName(ESeries series)
{
    switch (series) {
    case ESeries::E3: return QStringLiteral("E3");
    case ESeries::E6: return QStringLiteral("E6");
    case ESeries::E12: return QStringLiteral("E12");
    case ESeries::E24: return QStringLiteral("E24");
    case ESeries::E48: return QStringLiteral("E48");
    case ESeries::E96: return QStringLiteral("E96");
    case ESeries::E192: return QStringLiteral("E192");
    }
    return {};
}

QVector<int> SeriesDecade(ESeries series)
{
    switch (series) {
    case ESeries::E3: return everyNth(E24, 8);
    case ESeries::E6: return everyNth(E24, 4);
    case ESeries::E12: return everyNth(E24, 2);
    case ESeries::E24: return E24;
    case ESeries::E48: return everyNth(E192, 4);
    case ESeries::E96: return everyNth(E192, 2);
    case ESeries::E192: return E192;
    }
    return {};
}

QVector<double> SeriesValues(ESeries series, double from, double to)
{
    QVector<double> values;
    // Written as !(from > 0) so that a NaN is turned away too; the logarithms below need positive,
    // finite bounds.
    if (!(from > 0) || !std::isfinite(from) || !std::isfinite(to) || to < from)
        return values;
    const QVector<int> decade = SeriesDecade(series);
    // Hundredths times 10^exponent: 470 and -2 make 4.7. The first decade is
    // the one below `from`, so that a range starting between values misses none.
    for (int exponent = int(std::floor(std::log10(from))) - 3; exponent <= int(std::ceil(std::log10(to))); ++exponent) {
        for (const int hundredths : decade) {
            // Parsed from decimal text, because 470e-2 then gives the very double that 4.7 gives;
            // multiplying by a power of ten could end a bit off. A decade rises and stays below
            // 1000, so the values of successive exponents come out ascending.
            const double value = QStringLiteral("%1e%2").arg(hundredths).arg(exponent).toDouble();
            // The loop runs past both ends (for a range from 10 it starts at 1, with exponent -2),
            // and this test cuts the surplus. The slack of 1e-12 keeps a value equal to a bound
            // that carries a rounding error.
            if (value >= from * (1 - 1e-12) && value <= to * (1 + 1e-12))
                values << value;
        }
    }
    return values;
}

std::optional<CapacitorKind> CapacitorKindNamed(const QString &name)
{
    for (const CapacitorKind k : {CapacitorKind::Electrolytic, CapacitorKind::Ceramic, CapacitorKind::Polypropylene})
        if (CapacitorKindColumn(k).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return k;
    return std::nullopt;
}

QString CapacitorKindColumn(CapacitorKind kind)
{
    switch (kind) {
    case CapacitorKind::Electrolytic: return QStringLiteral("Electrolytic");
    case CapacitorKind::Ceramic: return QStringLiteral("Ceramic");
    case CapacitorKind::Polypropylene: return QStringLiteral("Polypropylene");
    }
    return {};
}

SeriesRange UsualSeriesRange(std::optional<CapacitorKind> kind)
{
    // Without a kind the range is in ohms, with one in microfarads, where 1e-6 is 1 pF.
    if (!kind)
        return {10, 1e6};
    switch (*kind) {
    case CapacitorKind::Electrolytic: return {0.1, 10000};
    case CapacitorKind::Ceramic: return {1e-6, 10};
    case CapacitorKind::Polypropylene: return {1e-4, 10};
    }
    return {};
}

SeriesFill FillResistors(Connection &db, const QVector<double> &ohms, bool preview)
{
    QVector<double> stored;
    for (Recordset rs = db.openRecordset(QStringLiteral("SELECT Value FROM Resistors WHERE Value > 0 ORDER BY Value")); !rs.eof(); rs.moveNext())
        stored << rs.field(0).toDouble();
    SeriesFill fill;
    // The values are compared with the table only, so those passed in must differ from each other,
    // as those of SeriesValues do.
    for (const double v : ohms)
        (findPart(stored, v) >= 0 ? fill.present : fill.added) << v;
    if (preview || fill.added.isEmpty())
        return fill;
    InTransaction(db, [&] {
        qint64 id = nextId(db, QStringLiteral("Resistors"));
        for (const double v : std::as_const(fill.added))
            db.execute(QStringLiteral("INSERT INTO Resistors (ID, [Value]) VALUES (?, ?)"), {id++, v});
    });
    return fill;
}

SeriesFill FillCapacitors(Connection &db, const QVector<double> &microfarads, CapacitorKind kind, bool preview)
{
    const QString column = CapacitorKindColumn(kind);
    QVector<double> stored;
    QVector<bool> ofKind;
    QVector<qint64> ids;
    // A column name cannot be a bound parameter, so it goes into the text, taken from the fixed
    // names of CapacitorKindColumn. The three lists are filled in step: one index means the same
    // row in all of them.
    for (Recordset rs = db.openRecordset(QStringLiteral("SELECT ID, Value, %1 FROM Capacitors WHERE Value > 0 ORDER BY Value").arg(column));
         !rs.eof(); rs.moveNext()) {
        ids << rs.field(0).toLongLong();
        stored << rs.field(1).toDouble();
        // A null flag counts as not made in this kind; a true one converts to 1.
        ofKind << (!rs.field(2).isNull() && rs.field(2).toDouble() == 1);
    }
    SeriesFill fill;
    QVector<qint64> toMark;
    for (const double v : microfarads) {
        const qsizetype at = findPart(stored, v);
        if (at < 0)
            fill.added << v;
        else if (ofKind[at])
            fill.present << v;
        else {
            fill.marked << v;
            toMark << ids[at];
        }
    }
    if (preview || (fill.added.isEmpty() && toMark.isEmpty()))
        return fill;
    InTransaction(db, [&] {
        qint64 id = nextId(db, QStringLiteral("Capacitors"));
        for (const double v : std::as_const(fill.added))
            db.execute(QStringLiteral("INSERT INTO Capacitors (ID, [Value], Electrolytic, Ceramic, Polypropylene) VALUES (?, ?, ?, ?, ?)"),
                       {id++, v, kind == CapacitorKind::Electrolytic, kind == CapacitorKind::Ceramic, kind == CapacitorKind::Polypropylene});
        // Sets this kind's flag alone, so the kinds the row already had stay.
        for (const qint64 row : std::as_const(toMark))
            db.execute(QStringLiteral("UPDATE Capacitors SET %1 = TRUE WHERE ID = ?").arg(column), {row});
    });
    return fill;
}

}  // namespace kv
