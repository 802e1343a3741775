// Translation of the Access-style SQL the program speaks into the SQL of the
// engine below: bracketed and reserved column names quoted, TRUE/FALSE as 1/0,
// "Top n" as LIMIT n, "+" joins of text and "&" joins as ||, no blank between a
// function name and its parenthesis, isnull(x) as (x IS NULL). String literals
// are never touched.
#pragma once

#include "core/DataAccess.h"

#include <QString>

namespace kv {

QString translateAccessSql(const QString &sql, SqlDialect dialect);

}  // namespace kv
