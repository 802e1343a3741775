// The catalogue tables the calculators read, as the user keeps them: their
// columns, the rules a row must keep for the calculators to work with it, and
// adding, changing and removing rows, each in one transaction and never over
// a row another user changed in the meantime.
#pragma once

#include "core/DataAccess.h"
#include "core/Quantity.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>
#include <stdexcept>

namespace kv {

enum class PartsTable { Resistors, Capacitors, Wattage, LEDs, PowerSupplies, Regulators, Timers };

struct PartsColumn
{
    enum class Kind { Number, Whole, Text, Flag };
    QString name;     // the column, as the table names it
    QString caption;  // the field's name in messages and headings
    Kind kind = Kind::Text;
    Unit unit = PlainNumber;  // for numbers: what a plain figure means
    bool required = false;
};

// Every table the user may edit, in the order the window shows them.
const QVector<PartsTable> &EditablePartsTables();
QString PartsTableName(PartsTable table);     // "Resistors"
QString PartsTableCaption(PartsTable table);  // "Resistors", "Power supply arrangements"
// The editable columns (ID is the table's own and not among them).
const QVector<PartsColumn> &PartsColumns(PartsTable table);

// A row: its ID (0 for a new row) and a value per column name; a missing or
// null value is Null.
struct PartsRow
{
    qint64 id = 0;
    QMap<QString, QVariant> values;
    QVariant value(const QString &column) const { return values.value(column); }
};

// Every row of the table, by ID.
QVector<PartsRow> ReadParts(Connection &db, PartsTable table);

// Why a row may not be written: the field and a sentence naming it.
struct PartsRefusal
{
    QString column;
    QString message;
};

// The first rule the row breaks, with `others` the table's other rows; none
// when it keeps them all.
std::optional<PartsRefusal> CheckPart(PartsTable table, const PartsRow &row, const QVector<PartsRow> &others);

// Another user changed or removed the row since it was read: nothing was
// written. `current` is the row as it is now (none when it is gone).
struct PartsConflict : std::runtime_error
{
    explicit PartsConflict(std::optional<PartsRow> now);
    std::optional<PartsRow> current;
};

// Adds the row under a new ID (returned); changes `before` into `after`;
// removes `before`. Each is one transaction and checks the rules first (a
// refusal is an AppError naming the field); changing or removing a row that is
// no longer as read throws PartsConflict.
qint64 AddPart(Connection &db, PartsTable table, const PartsRow &row);
void ChangePart(Connection &db, PartsTable table, const PartsRow &before, const PartsRow &after);
void RemovePart(Connection &db, PartsTable table, const PartsRow &before);

// Puts back a removed row under its own ID (undoing a removal).
void RestorePart(Connection &db, PartsTable table, const PartsRow &row);

}  // namespace kv
