/*
 * Answers catalogue look-ups either from tables held in memory or by querying the working
 * connection. The DbCatalogue constructor settles which: it takes the shared snapshot from
 * currentTables or leaves m_tables empty, and the look-ups of single parts and rows test that
 * pointer first. A snapshot does not change once built, so an older object goes on with its old
 * rows while a later one may get newer ones. Lists of values between two bounds come from the
 * database in either case. MemoryCatalogue applies the same selection rules to data its caller
 * fills in.
 */
#include "calc/Catalogue.h"

#include "calc/StandardValues.h"
#include "core/DataAccess.h"
#include "core/WorkingConnection.h"
#include "core/ProgramValues.h"
#include "platform/AppError.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// The first row of a static query on a table by ID; none when there is no such
// row. The ID is written as digits, never typed text.
std::optional<Recordset> rowById(const char *table, int id)
{
    Recordset rs = WorkingDatabase().openRecordset(QStringLiteral("SELECT * FROM %1 WHERE ID = %2").arg(QLatin1String(table)).arg(id),
                                            CursorType::Static, LockType::ReadOnly);
    if (rs.eof())
        return std::nullopt;
    return rs;
}

// A column of the row; a column the table lacks reads as Null.
QVariant column(const Recordset &rs, const char *name)
{
    const QString field = QLatin1String(name);
    return rs.hasField(field) ? rs.field(field) : QVariant();
}

bool truth(const QVariant &value)
{
    return !value.isNull() && value.isValid() && value.toBool();
}

// The values of a table's Value column from low to high, ascending, at most
// `limit` of them: the database finds them by its index on Value and stops at
// the limit. The bounds go in as parameters, never as SQL text.
QVector<double> valuesBetween(const char *table, double low, double high, int limit)
{
    QVector<double> values;
    // Written as a negation so that a NaN bound, for which low <= high is false, gives an empty
    // list just as reversed bounds do.
    if (!(low <= high) || limit <= 0)
        return values;
    // ORDER BY is what makes TOP keep the lowest values: of 10, 22 and 47 between 10 and 50, a
    // limit of 2 gives 10 and 22.
    Recordset rs = WorkingDatabase().query(QStringLiteral("SELECT TOP %1 Value FROM %2 WHERE Value >= ? AND Value <= ? ORDER BY Value")
                                               .arg(limit)
                                               .arg(QLatin1String(table)),
                                           {low, high});
    for (; !rs.eof(); rs.moveNext())
        values << rs.field(QStringLiteral("Value")).toDouble();
    return values;
}

// One row of each catalogue table as the calculators take it; a column the
// table lacks reads as Null.
LedRecord readLed(const Recordset &rs)
{
    LedRecord led;
    led.description = column(rs, "Description");
    led.color = column(rs, "color");
    led.volts = column(rs, "Volts");
    led.amps = column(rs, "Amps");
    led.mcd = column(rs, "mcd");
    led.mfg = column(rs, "MFG");
    led.modelNo = column(rs, "ModelNo");
    led.schematic = column(rs, "Schematic");
    led.caseName = column(rs, "Case");
    led.caseStyle = column(rs, "CaseStyle");
    led.webDataSheet = column(rs, "WebDataSheet");
    return led;
}

ArrangementRow readArrangement(const Recordset &rs)
{
    ArrangementRow row;
    row.description = column(rs, "Description");
    row.schematic = column(rs, "Schematic");
    row.diodeCount = column(rs, "DiodeCount");
    row.capacitorCount = column(rs, "CapacitorCount");
    row.rmsMultiplier = column(rs, "RMSMultiplier");
    row.voltageDivisor = column(rs, "VoltageDivisor");
    row.diodeMultiplier = column(rs, "DiodeMultiplier");
    row.currentDivisor = column(rs, "CurrentDivisor");
    return row;
}

RegulatorRow readRegulator(const Recordset &rs)
{
    RegulatorRow row;
    row.ID = column(rs, "ID");
    row.Model = column(rs, "Model");
    row.Description = column(rs, "Description");
    row.IsVariableVoltage = column(rs, "IsVariableVoltage");
    row.IsNegativeRegulator = column(rs, "IsNegativeRegulator");
    row.Volts = column(rs, "Volts");
    row.MinVout = column(rs, "MinVout");
    row.MaxVout = column(rs, "MaxVout");
    row.MaxVin = column(rs, "MaxVin");
    row.MA = column(rs, "MA");
    row.Case = column(rs, "Case");
    row.CaseStyle = column(rs, "CaseStyle");
    row.Schematic = column(rs, "Schematic");
    row.WebDataSheet = column(rs, "WebDataSheet");
    row.R1Value = column(rs, "R1Value");
    row.IadjR2 = column(rs, "Iadj(R2)");
    row.Dropout = column(rs, "Dropout");
    row.C2Value = column(rs, "C2Value");
    return row;
}

// The timer limits: the row with ID 1 and no other.
std::optional<TimerLimits> readTimerLimits()
{
    Recordset rs = WorkingDatabase().openRecordset(QStringLiteral("SELECT * FROM Timers WHERE ID = 1"), CursorType::Static, LockType::ReadOnly);
    if (rs.eof())
        return std::nullopt;
    // Filled by position, so this order must match the members of TimerLimits. All are QVariant,
    // so two swapped columns would still compile.
    return TimerLimits{column(rs, "RMin"), column(rs, "RMax"), column(rs, "DutyMin"),
                       column(rs, "DutyMax"), column(rs, "ToleranceMin"), column(rs, "ToleranceMax")};
}

// Gives a copy of the stored row, which stays valid after the map or its snapshot is gone.
template <typename Map>
std::optional<typename Map::mapped_type> find(const Map &map, int id)
{
    const auto it = map.constFind(id);
    if (it == map.cend())
        return std::nullopt;
    return *it;
}

}  // namespace

bool RegulatorRow::adjustable() const
{
    return truth(IsVariableVoltage);
}

bool RegulatorRow::negative() const
{
    return truth(IsNegativeRegulator);
}

// One snapshot of the catalogue, filled in readTables and from then on shared through pointers to
// const. The binary searches of the look-ups rely on the ascending order of its vectors.
struct DbCatalogue::Tables
{
    struct Capacitor
    {
        double value = 0;
        // Index 0 is true for each part, so a request for any kind can use the same test as kinds
        // 1 to 3.
        bool kind[4] = {true, false, false, false};  // any, electrolytic, ceramic, polypropylene
    };
    struct Wattage
    {
        double value = 0;
        QVariant description;
    };
    QVector<double> resistors;       // ascending, as ORDER BY Value gives them
    QVector<Capacitor> capacitors;   // ascending
    QVector<Wattage> wattages;       // ascending; equal values in the table's order
    QMap<int, LedRecord> leds;
    QMap<int, ArrangementRow> arrangements;
    QMap<int, RegulatorRow> regulators;
    std::optional<TimerLimits> timers;
};

namespace {

// The rows of a table by ID, each read as `read` reads a row.
template <typename Row, typename Read>
QMap<int, Row> rowsById(const char *table, Read read)
{
    // insert replaces, so of two rows with the same ID the one read later stays.
    QMap<int, Row> rows;
    Recordset rs = WorkingDatabase().openRecordset(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)), CursorType::Static,
                                                   LockType::ReadOnly);
    for (; !rs.eof(); rs.moveNext())
        rows.insert(rs.field(QStringLiteral("ID")).toInt(), read(rs));
    return rows;
}

// Gives a complete snapshot or none: an error in one of the reads leaves the function before
// anything is returned, and the half-filled tables are dropped.
std::shared_ptr<const DbCatalogue::Tables> readTables()
{
    auto tables = std::make_shared<DbCatalogue::Tables>();
    Connection &db = WorkingDatabase();
    // A row without a value is never in a look-up's window.
    for (Recordset rs = db.openRecordset(QStringLiteral("SELECT Value FROM Resistors ORDER BY Value")); !rs.eof(); rs.moveNext())
        if (!rs.field(0).isNull())
            tables->resistors << rs.field(0).toDouble();
    // The field order matters below: index 0 is the value, and fields 1 to 3 land in kind[1] to
    // kind[3], the numbers standardCapacitor takes as its kind.
    for (Recordset rs = db.openRecordset(QStringLiteral("SELECT Value, Electrolytic, Ceramic, Polypropylene FROM Capacitors ORDER BY Value"));
         !rs.eof(); rs.moveNext()) {
        // The look-up asks "= TRUE": only 1 is true, as the database compares it.
        const auto isTrue = [&rs](int field) { return !rs.field(field).isNull() && rs.field(field).toDouble() == 1; };
        if (!rs.field(0).isNull())
            tables->capacitors << DbCatalogue::Tables::Capacitor{rs.field(0).toDouble(), {true, isTrue(1), isTrue(2), isTrue(3)}};
    }
    for (Recordset rs = db.openRecordset(QStringLiteral("SELECT Value, Description FROM Wattage ORDER BY Value")); !rs.eof(); rs.moveNext())
        if (!rs.field(0).isNull())
            tables->wattages << DbCatalogue::Tables::Wattage{rs.field(0).toDouble(), rs.field(1)};
    tables->leds = rowsById<LedRecord>("LEDs", readLed);
    tables->arrangements = rowsById<ArrangementRow>("PowerSupplies", readArrangement);
    tables->regulators = rowsById<RegulatorRow>("Regulators", readRegulator);
    tables->timers = readTimerLimits();
    return tables;
}

// The tables of the working connection, read again only when it or its file changed.
std::shared_ptr<const DbCatalogue::Tables> currentTables()
{
    const std::shared_ptr<Connection> &db = app().db.DbConnection;
    // Taken before the tables are read: a change made during the read then differs from the kept
    // stamp and causes another read next time. Taken afterwards, the stamp could mark old rows as
    // current.
    const std::optional<QString> version = db ? db->changeStamp() : std::nullopt;
    // Without a connection or a stamp nothing tells whether kept rows are still current, so the
    // caller gets no tables.
    if (!version)
        return nullptr;
    // Being weak, this does not keep a closed connection alive. Once that connection is gone
    // lock() gives null, so a new one at the same address is not mistaken for it.
    static std::weak_ptr<Connection> keptFor;
    static QString keptVersion;
    static std::shared_ptr<const DbCatalogue::Tables> kept;
    if (!kept || keptFor.lock() != db || keptVersion != *version) {
        // If this throws, all three statics keep their former values, so the mismatch remains and
        // the next call tries again.
        kept = readTables();
        keptFor = db;
        keptVersion = *version;
    }
    return kept;
}

}  // namespace

// Creating an object costs little more than a stamp check while the kept snapshot still fits. The
// choice made here lasts for the object's life; to see changed rows through the held tables, build
// a new one.
DbCatalogue::DbCatalogue()
{
    // A database that cannot be read into memory is asked each time instead.
    try {
        m_tables = currentTables();
    } catch (const AppError &) {
        m_tables = nullptr;
    }
}

QVariant DbCatalogue::standardResistor(double ohms, bool asText) const
{
    if (!m_tables)
        return GetStandardResistor(ohms, asText);
    double chosen = 0;
    // NaN, and a value too large for its window to be finite, keep the 0 that stands for no match.
    if (std::isfinite(ohms * 1.1)) {
        const SearchWindow window = ResistorWindow(ohms);
        const QVector<double> &all = m_tables->resistors;
        // Values equal to either end are included. The second search starts at first, so last
        // cannot lie before it: should the ends come out reversed, the range is empty, not
        // invalid.
        const auto first = std::lower_bound(all.begin(), all.end(), window.low.toDouble());
        const auto last = std::upper_bound(first, all.end(), window.high.toDouble());
        // The nearest value comes back as a float and is widened again, so a value such as 0.1 may
        // differ slightly from the table's double.
        chosen = NearestStandardValue(QVector<double>(first, last), ohms).value_or(0.0f);
    }
    return asText ? QVariant(ResistorText(chosen)) : QVariant(chosen);
}

QVariant DbCatalogue::standardCapacitor(double microfarads, int kind, bool asText) const
{
    if (!m_tables)
        return GetStandardCapacitor(microfarads, kind, asText);
    // The requested value stays the answer when no part fits, where a resistor gives 0.
    double chosen = microfarads;
    if (std::isfinite(microfarads * 1.2)) {
        const SearchWindow window = CapacitorWindow(microfarads);
        const double low = window.low.toDouble(), high = window.high.toDouble();
        const QVector<Tables::Capacitor> &all = m_tables->capacitors;
        const auto first = std::lower_bound(all.begin(), all.end(), low, [](const Tables::Capacitor &c, double v) { return c.value < v; });
        QVector<double> found;
        // The ascending order lets the walk stop at the first value above high. A kind outside 1
        // to 3 becomes index 0, which also keeps the index within the array.
        for (auto it = first; it != all.end() && it->value <= high; ++it)
            if (it->kind[kind >= 1 && kind <= 3 ? kind : 0])
                found << it->value;
        if (const std::optional<float> nearest = NearestStandardValue(found, microfarads))
            chosen = double(*nearest);
    }
    return asText ? QVariant(CapacitorText(chosen)) : QVariant(chosen);
}

QVariant DbCatalogue::standardWattage(double watts, bool asText) const
{
    if (!m_tables)
        return GetStandardWattage(watts, asText);
    bool readable = false;
    const double floor = WattageFloor(watts).toDouble(&readable);
    // A bound that does not convert to a number cannot be searched for here, so this case goes to
    // GetStandardWattage even with tables held.
    if (!readable)
        return GetStandardWattage(watts, asText);
    const QVector<Tables::Wattage> &all = m_tables->wattages;
    // Finds the first rating not below the floor: with 0.25, 0.5 and 1, a floor of 0.26 gives 0.5,
    // and so does a floor of exactly 0.5. Above the highest rating the result is an invalid
    // variant.
    const auto it = std::lower_bound(all.begin(), all.end(), floor, [](const Tables::Wattage &w, double v) { return w.value < v; });
    if (it == all.end())
        return {};
    return asText ? it->description : QVariant(it->value);
}

std::optional<LedRecord> DbCatalogue::led(int id) const
{
    if (m_tables)
        return find(m_tables->leds, id);
    const std::optional<Recordset> rs = rowById("LEDs", id);
    return rs ? std::optional<LedRecord>(readLed(*rs)) : std::nullopt;
}

std::optional<ArrangementRow> DbCatalogue::arrangement(int id) const
{
    if (m_tables)
        return find(m_tables->arrangements, id);
    const std::optional<Recordset> rs = rowById("PowerSupplies", id);
    return rs ? std::optional<ArrangementRow>(readArrangement(*rs)) : std::nullopt;
}

std::optional<RegulatorRow> DbCatalogue::regulator(int id) const
{
    if (m_tables)
        return find(m_tables->regulators, id);
    // Both routes read rows through readRegulator, so a new column needs to be added only there
    // and in RegulatorRow.
    const std::optional<Recordset> rs = rowById("Regulators", id);
    return rs ? std::optional<RegulatorRow>(readRegulator(*rs)) : std::nullopt;
}

std::optional<TimerLimits> DbCatalogue::timerLimits() const
{
    if (m_tables)
        return m_tables->timers;
    return readTimerLimits();
}

// Goes to the database even while tables are held, so a failing read throws from here instead of
// being absorbed as in the constructor.
QVector<double> DbCatalogue::resistorValues(double low, double high, int limit) const
{
    return valuesBetween("Resistors", low, high, limit);
}

// The kinds are mixed, and a value stored in several rows appears once for each.
QVector<double> DbCatalogue::capacitorValues(double low, double high, int limit) const
{
    return valuesBetween("Capacitors", low, high, limit);
}

// Scans the whole list, since the caller may have filled it in any order. For 5000 ohms the window
// is 4500 to 5500, so 5100 fits and 5600 does not. A negative value reverses the window, nothing
// fits and the result is 0.
QVariant MemoryCatalogue::standardResistor(double ohms, bool asText) const
{
    double chosen = 0;
    if (std::isfinite(ohms * 1.1)) {
        QVector<double> window;
        for (const double r : resistors)
            if (r >= ohms - ohms * 0.1 && r <= ohms * 0.1 + ohms)
                window << r;
        // Sorting gives the window the order a database query would, so the first value of a tie
        // is the lower one here too.
        std::sort(window.begin(), window.end());
        chosen = NearestStandardValue(window, ohms).value_or(0.0f);
    }
    return asText ? QVariant(ResistorText(chosen)) : QVariant(chosen);
}

QVariant MemoryCatalogue::standardCapacitor(double microfarads, int kind, bool asText) const
{
    double chosen = microfarads;
    if (std::isfinite(microfarads * 1.2)) {
        QVector<double> window;
        for (const Capacitor &c : capacitors) {
            // Any other kind accepts each part, even one with no flag set. For 10 microfarads the
            // window below is 8 to 12.
            const bool ofKind = kind == 1 ? c.electrolytic : kind == 2 ? c.ceramic : kind == 3 ? c.polypropylene : true;
            if (ofKind && c.value >= microfarads - microfarads * 0.2 && c.value <= microfarads * 0.2 + microfarads)
                window << c.value;
        }
        std::sort(window.begin(), window.end());
        if (const std::optional<float> found = NearestStandardValue(window, microfarads))
            chosen = double(*found);
    }
    return asText ? QVariant(CapacitorText(chosen)) : QVariant(chosen);
}

QVariant MemoryCatalogue::standardWattage(double watts, bool asText) const
{
    const Wattage *best = nullptr;
    // With 1, 0.25 and 0.5 in the list and 0.3 asked for, best moves from 1 to 0.5. The strict
    // comparison keeps the first of equal ratings, as the search in DbCatalogue does.
    for (const Wattage &w : wattages)
        if (w.value >= watts && (!best || w.value < best->value))
            best = &w;
    if (!best)
        return {};
    return asText ? QVariant(best->description) : QVariant(best->value);
}

std::optional<LedRecord> MemoryCatalogue::led(int id) const
{
    return find(leds, id);
}

std::optional<ArrangementRow> MemoryCatalogue::arrangement(int id) const
{
    return find(arrangements, id);
}

std::optional<RegulatorRow> MemoryCatalogue::regulator(int id) const
{
    return find(regulators, id);
}

std::optional<TimerLimits> MemoryCatalogue::timerLimits() const
{
    return timers;
}

QVector<double> MemoryCatalogue::resistorValues(double low, double high, int limit) const
{
    QVector<double> values;
    for (const double r : resistors)
        if (r >= low && r <= high)
            values << r;
    // Must come before the cut, or the limit would keep the values entered first: 100, 10 and 47
    // with a limit of 2 give 10 and 47.
    std::sort(values.begin(), values.end());
    // mid takes a length of -1 as the rest of the list, so a negative limit is raised to 0.
    return values.mid(0, std::max(limit, 0));
}

QVector<double> MemoryCatalogue::capacitorValues(double low, double high, int limit) const
{
    QVector<double> values;
    for (const Capacitor &c : capacitors)
        if (c.value >= low && c.value <= high)
            values << c.value;
    std::sort(values.begin(), values.end());
    return values.mid(0, std::max(limit, 0));
}

}  // namespace kv
