// The standard series of preferred values (E3 to E192) and filling the
// catalogue's resistors or capacitors with one of them.
#pragma once

#include "core/DataAccess.h"

#include <QString>
#include <QVector>

#include <optional>

namespace kv {

enum class ESeries { E3, E6, E12, E24, E48, E96, E192 };

// The series of a name such as "E96" (any case); none for another name.
std::optional<ESeries> SeriesNamed(const QString &name);
QString SeriesName(ESeries series);

// The series' values in one decade as the standard lists them, in hundredths
// from 100 (E24 and coarser: 100, 110, 120 ... 910; E48 and finer: 100, 102,
// 105 ... 976).
QVector<int> SeriesDecade(ESeries series);

// Whether two stored values are the same part: they agree to nine figures
// (a value read back from text or computed may differ in its last bits).
bool SamePartValue(double a, double b);

// Every value of the series from `from` to `to` (both included), ascending,
// each the double nearest its decimal value (4 990, never 4 989.999...).
// Empty when the range is empty, not positive or not finite.
QVector<double> SeriesValues(ESeries series, double from, double to);

// What a fill does: the values added as new rows, the values already there
// (for capacitors, of the kind asked for), and the capacitors there of
// another kind only that are marked as made in this kind too.
struct SeriesFill
{
    QVector<double> added;
    QVector<double> present;
    QVector<double> marked;
};

// The capacitor kinds, as their columns name them.
enum class CapacitorKind { Electrolytic, Ceramic, Polypropylene };
std::optional<CapacitorKind> CapacitorKindNamed(const QString &name);
QString CapacitorKindColumn(CapacitorKind kind);

// The range a series fills when none is given, in the table's units: the
// resistors' (no kind) from 10 ohms to 1 megohm, a capacitor kind's as that
// kind is usually made, in microfarads.
struct SeriesRange
{
    double from = 0, to = 0;
};
SeriesRange UsualSeriesRange(std::optional<CapacitorKind> kind);

// Adds the values missing from the Resistors table, in one transaction; with
// `preview` nothing is written and the result says what would be. Nothing is
// ever removed.
SeriesFill FillResistors(Connection &db, const QVector<double> &ohms, bool preview);

// The same for the Capacitors table (values in microfarads): a missing value
// is added as made in `kind` only; a value there of other kinds only is marked
// as made in `kind` too.
SeriesFill FillCapacitors(Connection &db, const QVector<double> &microfarads, CapacitorKind kind, bool preview);

}  // namespace kv
