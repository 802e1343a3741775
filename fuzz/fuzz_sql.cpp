// The Access-style SQL the program speaks, translated for each engine below
// (translateAccessSql) and rewritten for each database type (CleanSQL). Any
// text ends; a translated statement never leaves a quote open, read by the
// quoting rules of the engine it is meant for, and keeps the text of every
// string literal.
#include "FuzzSupport.h"

#include "core/AccessSql.h"
#include "core/ControlDatabase.h"

using namespace kv;
using namespace kv::fuzz;

namespace {

// The string literals of a statement, read with the engine's rules: '' inside a
// literal is one quote; with backslashEscapes (MariaDB's default) a backslash
// takes the next character as it is. "..." and `...` are quoted names. False
// when a quote is left open.
bool literalsOf(const QString &sql, bool backslashEscapes, QStringList *literals)
{
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c != QLatin1Char('\'') && c != QLatin1Char('"') && c != QLatin1Char('`'))
            continue;
        QString value;
        bool closed = false;
        for (++i; i < n; ++i) {
            if (c == QLatin1Char('\'') && backslashEscapes && sql[i] == QLatin1Char('\\') && i + 1 < n) {
                value += sql[++i];
                continue;
            }
            if (sql[i] == c) {
                if (i + 1 < n && sql[i + 1] == c) {
                    value += c;
                    ++i;
                    continue;
                }
                closed = true;
                break;
            }
            value += sql[i];
        }
        if (!closed)
            return false;
        if (c == QLatin1Char('\''))
            *literals << value;
    }
    return true;
}

std::optional<FieldType> columnType(const QString &, const QString &column)
{
    // A few names of each kind, so that the typed rules run too.
    if (column.startsWith(QLatin1Char('t'), Qt::CaseInsensitive))
        return FieldType::Text;
    if (column.startsWith(QLatin1Char('b'), Qt::CaseInsensitive) || column.startsWith(QLatin1String("Is"), Qt::CaseInsensitive))
        return FieldType::Boolean;
    if (column.startsWith(QLatin1Char('n'), Qt::CaseInsensitive))
        return FieldType::Double;
    return std::nullopt;
}

QString tableName(const QString &table)
{
    return table.startsWith(QLatin1Char('x'), Qt::CaseInsensitive) ? QString() : table.toUpper();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int choice = data[0];
    const QString sql = QString::fromUtf8(bytes(data + 1, size - 1));

    // The input's own literals, read as Access reads them ('...' only here:
    // statements with "..." literals or quoted names are checked for balance only).
    QStringList given;
    const bool plain = !sql.contains(QLatin1Char('"')) && !sql.contains(QLatin1Char('`')) && !sql.contains(QLatin1Char('['))
                       && literalsOf(sql, false, &given);

    const SqlDialect dialects[] = {SqlDialect::Local, SqlDialect::MariaDb, SqlDialect::Odbc};
    const SqlDialect dialect = dialects[choice % 3];
    const bool typed = (choice / 3) % 2;
    const QString translated =
        typed ? translateAccessSql(sql, dialect, columnType, tableName) : translateAccessSql(sql, dialect);
    QStringList kept;
    const bool balanced = literalsOf(translated, dialect == SqlDialect::MariaDb, &kept);
    check(balanced, "a translated statement leaves a quote open",
          QStringLiteral("dialect %1: [%2] -> [%3]").arg(int(dialect)).arg(sql, translated));
    if (plain)
        check(kept == given, "a translated statement changed a string literal",
              QStringLiteral("dialect %1: [%2] -> [%3]").arg(int(dialect)).arg(sql, translated));

    // CleanSQL for every database type: 1 and 2 leave the text as it is, 4 drops
    // brackets and semicolons, 5 rewrites joins for MySQL; other types give nothing.
    const int dbTypes[] = {1, 2, 4, 5, 0, 3};
    const int dbType = dbTypes[(choice / 6) % 6];
    const QString cleaned = CleanSQL(sql, dbType);
    switch (dbType) {
    case 1:
    case 2: check(cleaned == sql, "CleanSQL changed a statement for Access", sql); break;
    case 4: check(!cleaned.contains(QLatin1Char('[')) && !cleaned.contains(QLatin1Char(';')), "CleanSQL left brackets for Oracle", sql); break;
    case 5: check(!cleaned.contains(QLatin1Char('+')) && !cleaned.contains(QLatin1Char('[')), "CleanSQL left a join for MySQL",
                  sql + QStringLiteral(" -> ") + cleaned);
        break;
    default: check(cleaned.isEmpty(), "CleanSQL wrote a statement for an unknown database type", sql); break;
    }
    // What CleanSQL hands on is translated for its engine like any other statement.
    if (dbType != 0 && dbType != 3) {
        QStringList ignored;
        const QString onward = translateAccessSql(cleaned, dbType == 5 ? SqlDialect::MariaDb : SqlDialect::Odbc);
        check(literalsOf(onward, dbType == 5, &ignored), "a cleaned and translated statement leaves a quote open",
              sql + QStringLiteral(" -> ") + cleaned + QStringLiteral(" -> ") + onward);
    }
    return 0;
}
