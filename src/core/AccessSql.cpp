#include "core/AccessSql.h"

#include <QSet>
#include <QStringList>
#include <QVector>

namespace kv {
namespace {

enum class Tok { Space, Word, Number, String, Quoted, Punct };

struct Token
{
    Tok kind;
    QString text;
};

QVector<Token> tokenize(const QString &sql)
{
    QVector<Token> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        qsizetype j = i + 1;
        if (c.isSpace()) {
            while (j < n && sql[j].isSpace())
                ++j;
            out.push_back({Tok::Space, sql.mid(i, j - i)});
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Access accepts both quote characters around text; the result is always '...'.
            QString value;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        value += c;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += sql[j++];
            }
            out.push_back({Tok::String, value});
        } else if (c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('`');
            const qsizetype end = sql.indexOf(close, j);
            const qsizetype stop = end < 0 ? n : end;
            out.push_back({Tok::Quoted, sql.mid(j, stop - j)});
            j = end < 0 ? n : end + 1;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit())) {
            while (j < n && (sql[j].isDigit() || sql[j] == QLatin1Char('.')))
                ++j;
            if (j < n && (sql[j] == QLatin1Char('e') || sql[j] == QLatin1Char('E'))) {
                qsizetype k = j + 1;
                if (k < n && (sql[k] == QLatin1Char('+') || sql[k] == QLatin1Char('-')))
                    ++k;
                if (k < n && sql[k].isDigit()) {
                    j = k;
                    while (j < n && sql[j].isDigit())
                        ++j;
                }
            }
            out.push_back({Tok::Number, sql.mid(i, j - i)});
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_') || sql[j] == QLatin1Char('$')))
                ++j;
            out.push_back({Tok::Word, sql.mid(i, j - i)});
        } else {
            if (j < n && ((c == QLatin1Char('<') && (sql[j] == QLatin1Char('>') || sql[j] == QLatin1Char('=')))
                          || (c == QLatin1Char('>') && sql[j] == QLatin1Char('='))
                          || (c == QLatin1Char('!') && sql[j] == QLatin1Char('='))
                          || (c == QLatin1Char('|') && sql[j] == QLatin1Char('|'))))
                ++j;
            out.push_back({Tok::Punct, sql.mid(i, j - i)});
        }
        i = j;
    }
    return out;
}

// Column names of the catalogue that the engines reserve as words.
bool isReservedName(const QString &word)
{
    static const QSet<QString> names = {QStringLiteral("INDEX"), QStringLiteral("CASE"), QStringLiteral("VALUE"),
                                        QStringLiteral("INTERVAL")};
    return names.contains(word.toUpper());
}

// Words after which a blank before "(" belongs to the statement, not to a call.
bool isKeyword(const QString &word)
{
    static const QSet<QString> words = {
        QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("NOT"), QStringLiteral("IN"), QStringLiteral("WHERE"),
        QStringLiteral("ON"), QStringLiteral("AS"), QStringLiteral("FROM"), QStringLiteral("SELECT"), QStringLiteral("VALUES"),
        QStringLiteral("JOIN"), QStringLiteral("HAVING"), QStringLiteral("BY"), QStringLiteral("EXISTS"), QStringLiteral("IS"),
        QStringLiteral("SET"), QStringLiteral("INTO"), QStringLiteral("UNION"), QStringLiteral("ALL"), QStringLiteral("DISTINCT"),
        QStringLiteral("WHEN"), QStringLiteral("THEN"), QStringLiteral("ELSE"), QStringLiteral("LIKE"), QStringLiteral("BETWEEN"),
        QStringLiteral("TABLE"), QStringLiteral("USING")};
    return words.contains(word.toUpper());
}

QString quoteIdentifier(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A text literal. MariaDB also reads a backslash in a literal as an escape
// ('C:\' would not end there), so for it each backslash is doubled.
QString quoteString(const QString &value, SqlDialect dialect)
{
    QString text = value;
    if (dialect == SqlDialect::MariaDb)
        text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Index of the previous / next token that is not blank, or -1.
qsizetype prevSolid(const QVector<Token> &t, qsizetype i)
{
    for (--i; i >= 0; --i)
        if (t[i].kind != Tok::Space)
            return i;
    return -1;
}

qsizetype nextSolid(const QVector<Token> &t, qsizetype i)
{
    for (++i; i < t.size(); ++i)
        if (t[i].kind != Tok::Space)
            return i;
    return -1;
}

// The last token of the operand that begins at token i (a word, a literal, a
// function call with its arguments, or a parenthesised group).
qsizetype operandEnd(const QVector<Token> &t, qsizetype i)
{
    if (i < 0)
        return -1;
    qsizetype open = -1;
    if (t[i].kind == Tok::Punct && t[i].text == QLatin1String("("))
        open = i;
    else if (t[i].kind == Tok::Word) {
        const qsizetype next = nextSolid(t, i);
        if (next >= 0 && t[next].kind == Tok::Punct && t[next].text == QLatin1String("("))
            open = next;
    }
    if (open < 0)
        return i;
    int depth = 0;
    for (qsizetype k = open; k < t.size(); ++k) {
        if (t[k].kind != Tok::Punct)
            continue;
        if (t[k].text == QLatin1String("("))
            ++depth;
        else if (t[k].text == QLatin1String(")") && --depth == 0)
            return k;
    }
    return t.size() - 1;
}

bool isPunct(const Token &t, const char *text) { return t.kind == Tok::Punct && t.text == QLatin1String(text); }

// The tokens that name the tables of a statement: the names after FROM, JOIN,
// INTO and UPDATE, and after each "," of a FROM list.
QVector<qsizetype> tableTokens(const QVector<Token> &t)
{
    QVector<qsizetype> tables;
    bool inFromList = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].kind == Tok::Space)
            continue;
        const QString upper = t[i].kind == Tok::Word ? t[i].text.toUpper() : QString();
        if (upper == QLatin1String("FROM") || upper == QLatin1String("JOIN") || upper == QLatin1String("INTO")
            || upper == QLatin1String("UPDATE") || (inFromList && isPunct(t[i], ","))) {
            const qsizetype name = nextSolid(t, i);
            if (name >= 0 && (t[name].kind == Tok::Word || t[name].kind == Tok::Quoted))
                tables << name;
            inFromList = upper == QLatin1String("FROM") || (inFromList && isPunct(t[i], ","));
        } else if (t[i].kind == Tok::Word && isKeyword(t[i].text)) {
            inFromList = false;
        }
    }
    return tables;
}

// The tables a statement reads.
QStringList tablesOf(const QVector<Token> &t)
{
    QStringList tables;
    for (qsizetype i : tableTokens(t))
        tables << t[i].text;
    return tables;
}

// "column = -1" on a Boolean column: Access stores True as -1, the engines
// below store 1, so the comparison becomes "column <> 0".
void compareAccessTrue(QVector<Token> &t, const ColumnTypeLookup &columnType)
{
    if (!columnType)
        return;
    const QStringList tables = tablesOf(t);
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].kind != Tok::Word && t[i].kind != Tok::Quoted)
            continue;
        const qsizetype eq = nextSolid(t, i);
        if (eq < 0 || !isPunct(t[eq], "="))
            continue;
        const qsizetype minus = nextSolid(t, eq);
        if (minus < 0 || !isPunct(t[minus], "-") || minus + 1 >= t.size() || t[minus + 1].kind != Tok::Number
            || t[minus + 1].text != QLatin1String("1"))
            continue;
        bool boolean = false;
        for (const QString &table : tables) {
            const std::optional<FieldType> type = columnType(table, t[i].text);
            if (type) {
                boolean = *type == FieldType::Boolean;
                break;
            }
        }
        if (!boolean)
            continue;
        t[eq].text = QStringLiteral("<>");
        t[minus].kind = Tok::Space;
        t[minus].text.clear();
        t[minus + 1].text = QStringLiteral("0");
    }
}

// "+" joins text when one of the operands it chains is text: a text literal, or
// a column that the statement's tables declare as text. The "+" signs of one
// chain are those at the same parenthesis depth with nothing but operands
// between them; anything else (another operator, a comma, a keyword) ends the
// chain. One pass over the tokens, so long chains cost no more than short ones.
void markTextJoins(QVector<Token> &t, const ColumnTypeLookup &columnType)
{
    const QStringList tables = columnType ? tablesOf(t) : QStringList();
    const auto isTextColumn = [&](const QString &name) {
        for (const QString &table : tables) {
            const std::optional<FieldType> type = columnType(table, name);
            if (type)
                return *type == FieldType::Text;
        }
        return false;
    };
    struct Chain
    {
        QVector<qsizetype> pluses;
        QVector<qsizetype> names;  // operands that may be columns
        bool text = false;         // a text literal is one of the operands
    };
    QVector<Chain> levels(1);  // one open chain per parenthesis depth
    const auto finish = [&](Chain &chain) {
        // The schema is asked only about chains that hold a "+".
        if (!chain.pluses.isEmpty() && !chain.text && !tables.isEmpty())
            for (qsizetype n : std::as_const(chain.names))
                if (isTextColumn(t[n].text)) {
                    chain.text = true;
                    break;
                }
        if (chain.text)
            for (qsizetype p : std::as_const(chain.pluses))
                t[p].text = QStringLiteral("||");
        chain = Chain{};
    };
    for (qsizetype i = 0; i < t.size(); ++i) {
        const Token &tok = t[i];
        Chain &chain = levels.last();
        switch (tok.kind) {
        case Tok::Space:
        case Tok::Number:
            break;
        case Tok::String:
            chain.text = true;
            break;
        case Tok::Quoted:
            chain.names << i;
            break;
        case Tok::Word: {
            if (isKeyword(tok.text)) {
                finish(chain);
                break;
            }
            // A function's name is no column; a qualified name is looked up by its column.
            const qsizetype next = nextSolid(t, i);
            const bool callsFunction = next >= 0 && isPunct(t[next], "(");
            if (!callsFunction)
                chain.names << i;
            break;
        }
        case Tok::Punct:
            if (isPunct(tok, "+")) {
                chain.pluses << i;
            } else if (isPunct(tok, "(")) {
                levels.append(Chain{});
            } else if (isPunct(tok, ")")) {
                if (levels.size() > 1) {
                    finish(levels.last());
                    levels.removeLast();
                }
            } else if (!isPunct(tok, ".")) {
                finish(chain);
            }
            break;
        }
    }
    for (Chain &chain : levels)
        finish(chain);
}

QString translateTokens(QVector<Token> &t, qsizetype size, SqlDialect dialect)
{
    QString limit;
    QString out;
    out.reserve(size + 16);
    for (qsizetype i = 0; i < t.size(); ++i) {
        Token &tok = t[i];
        switch (tok.kind) {
        case Tok::Space:
        case Tok::Number:
            out += tok.text;
            break;
        case Tok::String:
            out += quoteString(tok.text, dialect);
            break;
        case Tok::Quoted:
            out += quoteIdentifier(tok.text);
            break;
        case Tok::Punct:
            if (tok.text == QLatin1String("&"))
                out += QStringLiteral("||");
            else if (tok.text == QLatin1String(";") && nextSolid(t, i) < 0)
                ;  // a closing ";" is dropped so that LIMIT can follow
            else
                out += tok.text;
            break;
        case Tok::Word: {
            const QString upper = tok.text.toUpper();
            const qsizetype next = nextSolid(t, i);
            const bool callsFunction = next >= 0 && t[next].kind == Tok::Punct && t[next].text == QLatin1String("(")
                                       && !isKeyword(tok.text);
            const qsizetype prev = prevSolid(t, i);
            const bool qualified = prev >= 0 && t[prev].kind == Tok::Punct && t[prev].text == QLatin1String(".");
            if (dialect == SqlDialect::Odbc) {
                out += tok.text;
            } else if (upper == QLatin1String("TRUE")) {
                out += QStringLiteral("1");
            } else if (upper == QLatin1String("FALSE")) {
                out += QStringLiteral("0");
            } else if (upper == QLatin1String("TOP") && prev >= 0
                       && (t[prev].text.toUpper() == QLatin1String("SELECT") || t[prev].text.toUpper() == QLatin1String("DISTINCT"))
                       && next >= 0 && t[next].kind == Tok::Number && limit.isEmpty()) {
                limit = t[next].text;
                // Drop "Top n" and the blank after it.
                i = next;
                if (i + 1 < t.size() && t[i + 1].kind == Tok::Space)
                    ++i;
            } else if (upper == QLatin1String("ISNULL") && callsFunction) {
                // The engines read ISNULL as an operator word: isnull(x) becomes (x IS NULL).
                const qsizetype close = operandEnd(t, i);
                if (close > next && t[close].text == QLatin1String(")"))
                    t[close].text = QStringLiteral(" IS NULL)");
            } else if (!callsFunction && !qualified && isReservedName(tok.text)) {
                out += quoteIdentifier(tok.text);
            } else {
                out += tok.text;
            }
            if (callsFunction && dialect != SqlDialect::Odbc)
                i = next - 1;  // no blank between a function name and "("
            break;
        }
        }
    }
    if (!limit.isEmpty()) {
        while (out.endsWith(QLatin1Char(' ')) || out.endsWith(QLatin1Char('\n')) || out.endsWith(QLatin1Char('\t')))
            out.chop(1);
        out += QStringLiteral(" LIMIT ") + limit;
    }
    return out;
}

}  // namespace

QString translateAccessSql(const QString &sql, SqlDialect dialect, const ColumnTypeLookup &columnType,
                           const TableNameLookup &tableName)
{
    QVector<Token> t = tokenize(sql);
    if (dialect != SqlDialect::Odbc) {
        markTextJoins(t, columnType);
        compareAccessTrue(t, columnType);
    }
    if (tableName)
        for (qsizetype i : tableTokens(t))
            if (const QString spelled = tableName(t[i].text); !spelled.isEmpty())
                t[i].text = spelled;
    return translateTokens(t, sql.size(), dialect);
}

}  // namespace kv
