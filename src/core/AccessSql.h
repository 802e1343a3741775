// Translation of the Access-style SQL the program speaks into the SQL of the
// engine below: bracketed and reserved column names quoted, TRUE/FALSE as 1/0,
// "Top n" as LIMIT n, "+" joins of text (literals or text columns) and "&" joins as ||, no blank between a
// function name and its parenthesis, isnull(x) as (x IS NULL). String literals
// keep their text (for MariaDB, which reads a backslash as an escape, each
// backslash in one is doubled).
#pragma once

#include "core/DataAccess.h"

#include <QString>
#include <functional>
#include <optional>

namespace kv {

// The declared type of a column of a table; nothing when the table has no such
// column (or is unknown).
using ColumnTypeLookup = std::function<std::optional<FieldType>(const QString &table, const QString &column)>;

// The name of a table as the database spells it; empty when it has no such table.
using TableNameLookup = std::function<QString(const QString &table)>;

// `sql` for the engine of `dialect`. With `columnType` a "+" between text
// columns joins them as it does between text literals, and a Boolean column
// compared with -1 (the Access value of True) is compared as true. With
// `tableName` the table names take the database's spelling (a server may tell
// INIFILE from INIFile where Access does not).
QString translateAccessSql(const QString &sql, SqlDialect dialect, const ColumnTypeLookup &columnType = {},
                           const TableNameLookup &tableName = {});

}  // namespace kv
