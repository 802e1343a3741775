/*
 * Reads, checks and edits the catalogue's parts tables for several users at once. PartsColumns
 * describes the columns of a table, and the SQL, the comparison of rows and the checks are all
 * built from that description. Adding, changing, removing and restoring a part each run in one
 * transaction: a change or removal first locks the row and compares it with what the user read,
 * new values go through CheckPart against the other rows, then the row is written and noteEdit
 * records the edit. A row that differs or is gone raises PartsConflict, and a broken rule raises
 * AppError.
 */
#include "calc/PartsTables.h"

#include "calc/StandardSeries.h"
#include "calc/StandardValues.h"
#include "core/Transaction.h"
#include "core/CatalogueFiles.h"

#include <cmath>

namespace kv {
namespace {

using Kind = PartsColumn::Kind;

// The four builders below keep the column lists short. Names are read as Latin-1 and captions as
// UTF-8, and a column is optional unless marked required.
PartsColumn number(const char *name, const char *caption, Unit unit, bool required = false)
{
    return {QString::fromLatin1(name), QString::fromUtf8(caption), Kind::Number, unit, required};
}
PartsColumn whole(const char *name, const char *caption, bool required = false)
{
    return {QString::fromLatin1(name), QString::fromUtf8(caption), Kind::Whole, PlainNumber, required};
}
PartsColumn text(const char *name, const char *caption, bool required = false)
{
    return {QString::fromLatin1(name), QString::fromUtf8(caption), Kind::Text, PlainNumber, required};
}
// A flag is not required, because an empty one has a meaning of its own: stored() writes it as 0.
PartsColumn flag(const char *name, const char *caption)
{
    return {QString::fromLatin1(name), QString::fromUtf8(caption), Kind::Flag, PlainNumber, false};
}

constexpr Unit Millivolts{Quantity::Voltage, -3};
// Fractions of one written as percentages: 0.5 is 50 %.
constexpr Unit Fraction{Quantity::Percent, 2};

// Text made up of spaces counts as empty, so it cannot satisfy a required column. The number 0 is
// a value, not an empty one.
bool isNull(const QVariant &v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// An empty value reads as 0 here, so callers test isNull first or rely on the column being
// required.
double number(const PartsRow &row, const QString &column)
{
    return row.value(column).toDouble();
}

bool flagSet(const PartsRow &row, const QString &column)
{
    return !isNull(row.value(column)) && row.value(column).toDouble() != 0;
}

// Fills the sentence's %1 with the column's caption and names the column, so the caller can tell
// which field was refused.
PartsRefusal refuse(const PartsColumn &column, const QString &sentence)
{
    return {column.name, sentence.arg(column.caption)};
}

// The reference points into the static column lists and stays valid. A name the table does not
// have gives a shared blank column, so a misspelt name shows up as an empty column name and not as
// an error.
const PartsColumn &columnOf(PartsTable table, const QString &name)
{
    for (const PartsColumn &c : PartsColumns(table))
        if (c.name == name)
            return c;
    static const PartsColumn none;
    return none;
}

// The SQL name of a column: in brackets, since some are keywords ("Case",
// "Value") or hold parentheses ("Iadj(R2)").
QString sqlName(const QString &column)
{
    return QLatin1Char('[') + column + QLatin1Char(']');
}

// Brings a value to the form the database gets, whatever type it arrived in: an empty flag becomes
// 0, any non-zero flag becomes 1, and other empty values, blank text included, become null.
QVariant stored(const PartsColumn &column, const QVariant &value)
{
    if (isNull(value))
        return column.kind == Kind::Flag ? QVariant(0) : QVariant();
    switch (column.kind) {
    case Kind::Number: return value.toDouble();
    case Kind::Whole: return value.toLongLong();
    case Kind::Flag: return value.toDouble() != 0 ? 1 : 0;
    case Kind::Text: return value.toString();
    }
    return value;
}

// Both sides are compared in their stored form, so a flag read as -1 equals one entered as 1, and
// blank text equals null. Two nulls are equal; a null and a value are not.
bool sameValue(const PartsColumn &column, const QVariant &a, const QVariant &b)
{
    const QVariant x = stored(column, a), y = stored(column, b);
    if (x.isNull() || y.isNull())
        return x.isNull() == y.isNull();
    if (column.kind == Kind::Number)
        return SamePartValue(x.toDouble(), y.toDouble());
    return x == y;
}

// The table's rows (all, or the one of `id`), by ID.
QVector<PartsRow> selectRows(Connection &db, PartsTable table, std::optional<qint64> id = std::nullopt)
{
    // The SELECT puts ID first and then the columns in list order, which is why column i is read
    // from field i + 1 below.
    const QVector<PartsColumn> &columns = PartsColumns(table);
    QStringList names;
    for (const PartsColumn &c : columns)
        names << sqlName(c.name);
    const QString where = id ? QStringLiteral(" WHERE ID = %1").arg(*id) : QString();
    QVector<PartsRow> rows;
    for (Recordset rs = db.openRecordset(QStringLiteral("SELECT ID, %1 FROM %2%3 ORDER BY ID").arg(names.join(QStringLiteral(", ")), PartsTableName(table), where));
         !rs.eof(); rs.moveNext()) {
        PartsRow row;
        row.id = rs.field(0).toLongLong();
        for (int i = 0; i < columns.size(); ++i)
            row.values.insert(columns[i].name, rs.field(i + 1));
        rows << row;
    }
    return rows;
}

// Empty when no row has this ID.
std::optional<PartsRow> readRow(Connection &db, PartsTable table, qint64 id)
{
    const QVector<PartsRow> rows = selectRows(db, table, id);
    return rows.isEmpty() ? std::nullopt : std::optional(rows.first());
}

// Compares the described columns and leaves the IDs out. A column missing from PartsColumns would
// change without being noticed here.
bool sameRow(PartsTable table, const PartsRow &a, const PartsRow &b)
{
    for (const PartsColumn &c : PartsColumns(table))
        if (!sameValue(c, a.value(c.name), b.value(c.name)))
            return false;
    return true;
}

// Turns a refusal into an exception. Thrown inside a transaction's callback, it keeps the writes
// that follow from running.
void requireKept(PartsTable table, const PartsRow &row, const QVector<PartsRow> &others)
{
    if (const std::optional<PartsRefusal> refusal = CheckPart(table, row, others))
        throw AppError(3314, refusal->message);
}

// A part being changed must not be compared with itself: a resistor whose value stays the same
// would otherwise be refused as a duplicate of its own row.
QVector<PartsRow> othersThan(Connection &db, PartsTable table, qint64 id)
{
    QVector<PartsRow> rows = ReadParts(db, table);
    rows.removeIf([id](const PartsRow &r) { return r.id == id; });
    return rows;
}

// Writes the ID given in the row, so the caller picks it: AddPart a new one, RestorePart the old
// one. Names, marks and values grow together and must keep the same order.
void insertRow(Connection &db, PartsTable table, const PartsRow &row)
{
    QStringList names{QStringLiteral("ID")}, marks{QStringLiteral("?")};
    QVariantList values{row.id};
    for (const PartsColumn &c : PartsColumns(table)) {
        names << sqlName(c.name);
        marks << QStringLiteral("?");
        values << stored(c, row.value(c.name));
    }
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(PartsTableName(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))), values);
}

// Reads the row again inside the transaction and refuses to go on when it is
// no longer as the user read it.
void requireUnchanged(Connection &db, PartsTable table, const PartsRow &before)
{
    // The row is locked first (a write that changes nothing), so that the
    // reading sees the last committed row and no one changes it until the end
    // of this transaction: two users changing one row wait for each other,
    // and the second is told.
    db.execute(QStringLiteral("UPDATE %1 SET ID = ID WHERE ID = ?").arg(PartsTableName(table)), {before.id});
    // If the row is gone, the locking update matches nothing and this reading is empty. The
    // exception carries the row as it stands now, or nothing when it was removed.
    const std::optional<PartsRow> now = readRow(db, table, before.id);
    if (!now || !sameRow(table, *now, before))
        throw PartsConflict(now);
}

// Notes a user's change to a part in PartsEdits, when the catalogue has that
// table, so that a newer shipped catalogue keeps it: a part added here stays
// "added" whatever happens to it later (and goes from the notes when removed);
// a shipped part becomes "changed" or "removed", and "changed" again when a
// removal is undone.
void noteEdit(Connection &db, PartsTable table, qint64 id, const QString &kind)
{
    const QString edits = QLatin1String(PartsEditsTable);
    // A catalogue without this table is still editable; its edits are just not noted.
    if (!db.tableNames().contains(edits, Qt::CaseInsensitive))
        return;
    const QVariantList key{PartsTableName(table), id};
    Recordset rs = db.query(QStringLiteral("SELECT Kind FROM %1 WHERE TableName = ? AND RowID = ?").arg(edits), key);
    // Empty when the part has no note yet.
    const QString noted = rs.eof() ? QString() : rs.field(0).toString();
    QString now = kind;
    // Removing a part that was added here leaves an empty kind, so the old note is deleted below
    // and no new one is written.
    if (noted == QLatin1String("added"))
        now = kind == QLatin1String("removed") ? QString() : noted;
    else if (kind == QLatin1String("restored"))
        now = noted == QLatin1String("removed") ? QStringLiteral("changed") : QStringLiteral("added");
    // The old note is deleted before the new one is inserted, so a part has at most one. A shipped
    // part that is changed, removed and restored goes "changed", "removed", "changed". One added
    // here, removed and restored goes "added", no note, "added", which is why a restore without a
    // "removed" note counts as added.
    db.execute(QStringLiteral("DELETE FROM %1 WHERE TableName = ? AND RowID = ?").arg(edits), key);
    if (now.isEmpty())
        return;
    // Max over an empty table gives one row holding null, so the first note gets ID 1.
    Recordset top = db.query(QStringLiteral("SELECT Max(ID) FROM %1").arg(edits));
    const qint64 next = top.eof() || top.field(0).isNull() ? 1 : top.field(0).toLongLong() + 1;
    db.execute(QStringLiteral("INSERT INTO %1 (ID, TableName, RowID, Kind) VALUES (?, ?, ?, ?)").arg(edits), {next, key[0], id, now});
}

}  // namespace

// The message is chosen while `now` still holds its value: the base class is initialised before
// the member that `now` is moved into.
PartsConflict::PartsConflict(std::optional<PartsRow> now)
    : std::runtime_error(now ? "the row was changed by another user" : "the row was removed by another user"), current(std::move(now))
{
}

const QVector<PartsTable> &EditablePartsTables()
{
    static const QVector<PartsTable> tables = {PartsTable::Resistors, PartsTable::Capacitors, PartsTable::Wattage, PartsTable::LEDs,
                                               PartsTable::PowerSupplies, PartsTable::Regulators, PartsTable::Timers};
    return tables;
}

// This name goes into the SQL as it stands and is also the TableName under which noteEdit files
// its notes, so renaming a table here would part it from the notes already made.
QString PartsTableName(PartsTable table)
{
    switch (table) {
    case PartsTable::Resistors: return QStringLiteral("Resistors");
    case PartsTable::Capacitors: return QStringLiteral("Capacitors");
    case PartsTable::Wattage: return QStringLiteral("Wattage");
    case PartsTable::LEDs: return QStringLiteral("LEDs");
    case PartsTable::PowerSupplies: return QStringLiteral("PowerSupplies");
    case PartsTable::Regulators: return QStringLiteral("Regulators");
    case PartsTable::Timers: return QStringLiteral("Timers");
    }
    return {};
}

// Captions are for display and may differ from the SQL name, as "Wattages" does from Wattage.
QString PartsTableCaption(PartsTable table)
{
    switch (table) {
    case PartsTable::Resistors: return QStringLiteral("Resistors");
    case PartsTable::Capacitors: return QStringLiteral("Capacitors");
    case PartsTable::Wattage: return QStringLiteral("Wattages");
    case PartsTable::LEDs: return QStringLiteral("LEDs");
    case PartsTable::PowerSupplies: return QStringLiteral("Power supply arrangements");
    case PartsTable::Regulators: return QStringLiteral("Regulators");
    case PartsTable::Timers: return QStringLiteral("555 timer limits");
    }
    return {};
}

// The one description of each table's columns. A column listed here is selected, inserted,
// updated, compared and checked, so it must exist in the database under exactly this name. The
// order also decides which field is reported first when several are wrong. The lists are static,
// so the references returned stay valid.
const QVector<PartsColumn> &PartsColumns(PartsTable table)
{
    static const QVector<PartsColumn> resistors = {number("Value", "Resistance", Ohms, true)};
    static const QVector<PartsColumn> capacitors = {number("Value", "Capacitance", Microfarads, true), flag("Electrolytic", "Electrolytic"),
                                                    flag("Ceramic", "Ceramic"), flag("Polypropylene", "Polypropylene")};
    static const QVector<PartsColumn> wattage = {number("Value", "Rating", Watts, true), text("Description", "Description", true)};
    static const QVector<PartsColumn> leds = {
        text("Description", "Description", true), text("color", "Colour"), number("Volts", "Forward voltage", Volts, true),
        number("Amps", "Forward current", Amperes, true), number("mcd", "Brightness (mcd)", PlainNumber), text("MFG", "Maker"),
        text("ModelNo", "Model number"), text("Schematic", "Schematic"), text("Case", "Case"), whole("CaseStyle", "Case style"),
        text("WebDataSheet", "Data sheet address")};
    static const QVector<PartsColumn> supplies = {
        text("Description", "Description", true), text("Schematic", "Schematic"), whole("DiodeCount", "Diodes", true),
        whole("CapacitorCount", "Capacitors", true), number("RMSMultiplier", "Peak factor", PlainNumber, true),
        whole("VoltageDivisor", "Voltage divisor", true), whole("DiodeMultiplier", "Diode PIV factor", true),
        number("CurrentDivisor", "Diode current divisor", PlainNumber, true)};
    // Little is marked required here because what a regulator needs depends on its flags:
    // CheckPart asks for the output range of an adjustable one and the output voltage of a fixed
    // one.
    static const QVector<PartsColumn> regulators = {
        text("Model", "Model", true), text("Description", "Description"), flag("IsVariableVoltage", "Adjustable"),
        flag("IsNegativeRegulator", "Negative"), number("Volts", "Output voltage", Volts), number("MinVout", "Minimum output", Volts),
        number("MaxVout", "Maximum output", Volts), number("MaxVin", "Maximum input", Volts), number("MA", "Maximum current", Milliamperes),
        text("Case", "Case"), whole("CaseStyle", "Case style"), text("Schematic", "Schematic"), text("WebDataSheet", "Data sheet address"),
        number("R1Value", "R1", Ohms), number("Iadj(R2)", "Adjust-pin drop across R2", Millivolts), number("Dropout", "Dropout", Volts),
        number("C2Value", "Output capacitor", Microfarads)};
    // The last four are fractions of one, so CheckPart compares them with 0.5 or 0.99 and not with
    // 50 or 99.
    static const QVector<PartsColumn> timers = {
        number("RMin", "Smallest resistor", Ohms, true), number("RMax", "Largest resistor", Ohms, true),
        number("DutyMin", "Smallest duty cycle", Fraction, true), number("DutyMax", "Largest duty cycle", Fraction, true),
        number("ToleranceMin", "Smallest tolerance", Fraction, true), number("ToleranceMax", "Largest tolerance", Fraction, true)};
    switch (table) {
    case PartsTable::Resistors: return resistors;
    case PartsTable::Capacitors: return capacitors;
    case PartsTable::Wattage: return wattage;
    case PartsTable::LEDs: return leds;
    case PartsTable::PowerSupplies: return supplies;
    case PartsTable::Regulators: return regulators;
    case PartsTable::Timers: return timers;
    }
    return resistors;
}

QVector<PartsRow> ReadParts(Connection &db, PartsTable table)
{
    return selectRows(db, table);
}

// Returns the first broken rule, or nothing when the row may be stored. The general pass over the
// columns runs first, so the table's own rules can count on required values being present and
// numbers being finite. `others` must leave out the row being changed.
std::optional<PartsRefusal> CheckPart(PartsTable table, const PartsRow &row, const QVector<PartsRow> &others)
{
    // Every field: given when required, a finite number where a number goes.
    for (const PartsColumn &c : PartsColumns(table)) {
        const QVariant v = row.value(c.name);
        if (isNull(v)) {
            if (c.required)
                return refuse(c, QStringLiteral("Please enter the %1."));
            // An optional value left empty has nothing more to check.
            continue;
        }
        if (c.kind == Kind::Number || c.kind == Kind::Whole) {
            bool ok = false;
            // Text that does not parse fails through `ok`; infinities and NaN do parse or arrive
            // as numbers, so they need the second test.
            const double x = v.toDouble(&ok);
            if (!ok || !std::isfinite(x))
                return refuse(c, QStringLiteral("The %1 must be a number."));
            if (c.kind == Kind::Whole && x != std::floor(x))
                return refuse(c, QStringLiteral("The %1 must be a whole number."));
        }
    }
    // Passes an empty optional value, so a maker's missing brightness is accepted while a
    // brightness of 0 is refused.
    const auto above = [&](const char *name) -> std::optional<PartsRefusal> {
        const PartsColumn &c = columnOf(table, QString::fromLatin1(name));
        if (!isNull(row.value(c.name)) && !(number(row, c.name) > 0))
            return refuse(c, QStringLiteral("The %1 must be above zero."));
        return std::nullopt;
    };
    // The checks have all run by the time they are passed in; the order of the list decides which
    // refusal is reported.
    const auto firstOf = [](std::initializer_list<std::optional<PartsRefusal>> checks) -> std::optional<PartsRefusal> {
        for (const auto &check : checks)
            if (check)
                return check;
        return std::nullopt;
    };
    // A standard value is one row: the look-ups take the first they meet.
    const auto unique = [&](const QString &what, const std::function<QString(double)> &written) -> std::optional<PartsRefusal> {
        // Value is required in the three tables that use this, so it is known to be present. Other
        // rows without a value are skipped, as they would read as 0.
        const double v = number(row, QStringLiteral("Value"));
        for (const PartsRow &other : others)
            if (!isNull(other.value(QStringLiteral("Value"))) && SamePartValue(number(other, QStringLiteral("Value")), v))
                return PartsRefusal{QStringLiteral("Value"), QStringLiteral("The catalogue holds a %1 of %2 already.").arg(what, written(v))};
        return std::nullopt;
    };
    switch (table) {
    case PartsTable::Resistors:
        if (auto r = above("Value"))
            return r;
        return unique(QStringLiteral("resistor"), [](double v) { return ResistorText(v); });
    case PartsTable::Capacitors:
        if (auto r = above("Value"))
            return r;
        return unique(QStringLiteral("capacitor"), [](double v) { return CapacitorText(v); });
    case PartsTable::Wattage:
        if (auto r = above("Value"))
            return r;
        return unique(QStringLiteral("rating"), [](double v) { return QuantityText(v, QStringLiteral("W")); });
    case PartsTable::LEDs:
        return firstOf({above("Volts"), above("Amps"), above("mcd")});
    case PartsTable::PowerSupplies:
        return firstOf({above("DiodeCount"), above("CapacitorCount"), above("RMSMultiplier"), above("VoltageDivisor"),
                        above("DiodeMultiplier"), above("CurrentDivisor")});
    case PartsTable::Regulators: {
        // These stay above zero for a negative regulator too; the sign rule below concerns its
        // voltages.
        if (auto r = firstOf({above("MA"), above("R1Value"), above("Dropout"), above("C2Value")}))
            return r;
        // A negative regulator's voltages are negative; the rules compare sizes.
        const bool negative = flagSet(row, QStringLiteral("IsNegativeRegulator"));
        // With the negative flag set, -12 passes and 12 is refused; without it, the other way
        // round. Zero is refused in both cases, and an empty voltage is left to the rules below.
        for (const char *name : {"Volts", "MinVout", "MaxVout", "MaxVin"}) {
            const PartsColumn &c = columnOf(table, QString::fromLatin1(name));
            if (!isNull(row.value(c.name)) && (negative ? !(number(row, c.name) < 0) : !(number(row, c.name) > 0)))
                return refuse(c, negative ? QStringLiteral("The %1 of a negative regulator must be below zero.")
                                          : QStringLiteral("The %1 must be above zero."));
        }
        const PartsColumn &minimum = columnOf(table, QStringLiteral("MinVout"));
        const PartsColumn &maximum = columnOf(table, QStringLiteral("MaxVout"));
        if (flagSet(row, QStringLiteral("IsVariableVoltage"))) {
            if (isNull(row.value(minimum.name)))
                return refuse(minimum, QStringLiteral("Please enter the %1 of the adjustable regulator."));
            if (isNull(row.value(maximum.name)))
                return refuse(maximum, QStringLiteral("Please enter the %1 of the adjustable regulator."));
            // Sizes are compared, since a range from -1.2 to -37 is in order although -1.2 is the
            // greater number. The two-argument arg() puts "%1" back in place of itself and the
            // maximum's caption in place of %2, leaving %1 for refuse() to fill with the minimum's
            // caption.
            if (std::abs(number(row, minimum.name)) > std::abs(number(row, maximum.name)))
                return refuse(minimum, QStringLiteral("The %1 must not be above the %2.").arg(QStringLiteral("%1"), maximum.caption));
        } else if (isNull(row.value(QStringLiteral("Volts")))) {
            return refuse(columnOf(table, QStringLiteral("Volts")), QStringLiteral("Please enter the %1 of the fixed regulator."));
        }
        const PartsColumn &input = columnOf(table, QStringLiteral("MaxVin"));
        // The input limit is held against the highest output: the maximum for an adjustable
        // regulator, the fixed voltage otherwise. For a 12 V regulator a limit of 12 is refused
        // and 35 accepted; for -12 V, -35 is accepted because 35 is above 12.
        const double output = flagSet(row, QStringLiteral("IsVariableVoltage")) ? number(row, maximum.name) : number(row, QStringLiteral("Volts"));
        if (!isNull(row.value(input.name)) && std::abs(number(row, input.name)) <= std::abs(output))
            return refuse(input, QStringLiteral("The %1 must be above the output voltage."));
        return std::nullopt;
    }
    case PartsTable::Timers: {
        if (auto r = firstOf({above("RMin"), above("RMax")}))
            return r;
        // Equal resistors are refused, while equal duty cycles or equal tolerances pass below.
        if (number(row, QStringLiteral("RMin")) >= number(row, QStringLiteral("RMax")))
            return refuse(columnOf(table, QStringLiteral("RMin")), QStringLiteral("The %1 must be below the largest resistor."));
        for (const char *name : {"DutyMin", "DutyMax"}) {
            const PartsColumn &c = columnOf(table, QString::fromLatin1(name));
            // Both ends are allowed, so 0.5 and 0.99 pass. The tolerances further down leave out
            // both of theirs, 0 and 1.
            if (number(row, c.name) < 0.5 || number(row, c.name) > 0.99)
                return refuse(c, QStringLiteral("The %1 must be from 50 % to 99 %."));
        }
        if (number(row, QStringLiteral("DutyMin")) > number(row, QStringLiteral("DutyMax")))
            return refuse(columnOf(table, QStringLiteral("DutyMin")), QStringLiteral("The %1 must not be above the largest duty cycle."));
        for (const char *name : {"ToleranceMin", "ToleranceMax"}) {
            const PartsColumn &c = columnOf(table, QString::fromLatin1(name));
            if (!(number(row, c.name) > 0) || number(row, c.name) >= 1)
                return refuse(c, QStringLiteral("The %1 must be above 0 % and below 100 %."));
        }
        if (number(row, QStringLiteral("ToleranceMin")) > number(row, QStringLiteral("ToleranceMax")))
            return refuse(columnOf(table, QStringLiteral("ToleranceMin")), QStringLiteral("The %1 must not be above the largest tolerance."));
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// The ID in the given row is ignored; the one picked here is returned so the caller can find the
// part again.
qint64 AddPart(Connection &db, PartsTable table, const PartsRow &row)
{
    PartsRow added = row;
    InTransaction(db, [&] {
        // The rows are read inside the transaction, so the duplicate check does not rest on a list
        // the user loaded earlier.
        requireKept(table, row, ReadParts(db, table));
        Recordset rs = db.openRecordset(QStringLiteral("SELECT Max(ID) FROM %1").arg(PartsTableName(table)));
        // One above the highest ID, without filling gaps: 1, 2 and 5 give 6. An empty table starts
        // at 1.
        added.id = rs.eof() || rs.field(0).isNull() ? 1 : rs.field(0).toLongLong() + 1;
        insertRow(db, table, added);
        noteEdit(db, table, added.id, QStringLiteral("added"));
    });
    return added.id;
}

// Takes the row as the user read it and as it should become. The row written is the one with the
// ID of `before`; an ID in `after` has no effect.
void ChangePart(Connection &db, PartsTable table, const PartsRow &before, const PartsRow &after)
{
    InTransaction(db, [&] {
        // This has to come first: it locks the row, and a conflict should be reported before the
        // new values are judged.
        requireUnchanged(db, table, before);
        requireKept(table, after, othersThan(db, table, before.id));
        QStringList sets;
        QVariantList values;
        // Every described column is written, changed or not, which loses nothing because the row
        // was just found equal to `before`. The ID is appended last, to match the mark in the
        // WHERE clause.
        for (const PartsColumn &c : PartsColumns(table)) {
            sets << sqlName(c.name) + QStringLiteral(" = ?");
            values << stored(c, after.value(c.name));
        }
        values << before.id;
        db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?").arg(PartsTableName(table), sets.join(QStringLiteral(", "))), values);
        noteEdit(db, table, before.id, QStringLiteral("changed"));
    });
}

// A part that someone else has changed since it was read is not deleted; the conflict gives the
// caller its present row.
void RemovePart(Connection &db, PartsTable table, const PartsRow &before)
{
    InTransaction(db, [&] {
        requireUnchanged(db, table, before);
        db.execute(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(PartsTableName(table)), {before.id});
        noteEdit(db, table, before.id, QStringLiteral("removed"));
    });
}

// Puts a removed part back under its old ID, which lets noteEdit match it with the note of its
// removal.
void RestorePart(Connection &db, PartsTable table, const PartsRow &row)
{
    InTransaction(db, [&] {
        // The ID may be in use again, since AddPart counts from the highest one left: after
        // removing 5 from 1, 2 and 5, the next part gets 3, but after removing 3 from 1, 2 and 3
        // it gets 3 again.
        if (std::optional<PartsRow> there = readRow(db, table, row.id))
            throw PartsConflict(std::move(there));
        // A part of the same value may have been added since the removal, so the row is checked
        // like a new one. It is not in the table, so no row has to be left out.
        requireKept(table, row, ReadParts(db, table));
        insertRow(db, table, row);
        noteEdit(db, table, row.id, QStringLiteral("restored"));
    });
}

}  // namespace kv
