#include "core/CatalogueFiles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace kv {

namespace {

QString escapeField(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString unescapeField(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[++i];
            out += next == QLatin1Char('t') ? QChar(QLatin1Char('\t'))
                   : next == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                   : next == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                                              : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(err::FileNotFound, QStringLiteral("File not found: %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

void writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        throw AppError(75, QStringLiteral("Path/File access error: %1").arg(path));
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString quoteName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The value a seed field stands for in a column of the given type.
QVariant seedValue(const QString &text, FieldType type, const QString &where)
{
    if (text.isEmpty())
        return {};
    bool ok = true;
    QVariant value;
    switch (type) {
    case FieldType::Boolean:
        if (text == QLatin1String("1") || text == QLatin1String("-1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            value = true;
        else if (text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            value = false;
        else
            ok = false;
        break;
    case FieldType::Integer:
    case FieldType::Long: value = text.toLongLong(&ok); break;
    case FieldType::Single:
    case FieldType::Double: value = QLocale::c().toDouble(text, &ok); break;
    case FieldType::Date: {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        ok = date.isValid();
        value = date;
        break;
    }
    default: value = unescapeField(text); break;
    }
    if (!ok)
        throw AppError(err::TypeMismatch, QStringLiteral("Type mismatch: '%1' at %2").arg(text, where));
    return value;
}

}  // namespace

QString SeedText(const QVariant &value, FieldType type)
{
    if (value.isNull())
        return {};
    switch (type) {
    case FieldType::Boolean: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case FieldType::Date:
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(Qt::ISODate);
        return escapeField(value.toString());
    default:
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return QLocale::c().toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        return escapeField(value.toString());
    }
}

void CreateCatalogue(const QString &databaseFile, const QString &password, const QString &dataFolder)
{
    const QString schema = readFile(QDir(dataFolder).filePath(QStringLiteral("schema.sql")));
    Connection::createDatabase(databaseFile, password);
    auto db = Connection::openDatabase(databaseFile, true, false, QStringLiteral(";PWD=") + quoteConnectionValue(password) + QLatin1Char(';'));
    db->beginTransaction();
    try {
        db->executeNative(schema);
        LoadCatalogue(*db, dataFolder);
        db->commit();
    } catch (...) {
        db->rollback();
        throw;
    }
}

long LoadCatalogue(Connection &db, const QString &dataFolder)
{
    long loaded = 0;
    const QDir folder(dataFolder);
    for (const QString &table : db.tableNames()) {
        const QString path = folder.filePath(table + QStringLiteral(".tsv"));
        if (!QFileInfo::exists(path))
            continue;
        const QVector<Column> tableColumns = db.tableColumns(table);
        QStringList lines = readFile(path).split(QLatin1Char('\n'));
        for (QString &line : lines)
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        if (lines.isEmpty())
            throw AppError(err::InvalidCall, QStringLiteral("%1 has no header line").arg(path));
        const QStringList header = lines.takeFirst().split(QLatin1Char('\t'));
        QVector<FieldType> types;
        QStringList names;
        for (const QString &name : header) {
            auto found = std::find_if(tableColumns.begin(), tableColumns.end(),
                                      [&](const Column &c) { return c.name.compare(name, Qt::CaseInsensitive) == 0; });
            if (found == tableColumns.end())
                throw itemNotFound(QStringLiteral("%1.%2").arg(table, name));
            types << found->type;
            names << quoteName(found->name);
        }
        db.executeNative(QStringLiteral("DELETE FROM %1").arg(quoteName(table)));
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(quoteName(table), names.join(QStringLiteral(", ")),
                                        QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        for (qsizetype row = 0; row < lines.size(); ++row) {
            const QStringList fields = lines[row].split(QLatin1Char('\t'));
            const QString where = QStringLiteral("%1 line %2").arg(QFileInfo(path).fileName()).arg(row + 2);
            if (fields.size() != header.size())
                throw AppError(err::InvalidCall, QStringLiteral("%1 has %2 fields, the header %3").arg(where).arg(fields.size()).arg(header.size()));
            QVariantList values;
            for (qsizetype i = 0; i < fields.size(); ++i)
                values << seedValue(fields[i], types[i], where);
            db.executeNative(insert, values);
            ++loaded;
        }
    }
    return loaded;
}

bool DumpCatalogue(Connection &db, const QString &dataFolder)
{
    bool secrets = false;
    QDir().mkpath(dataFolder);
    const QDir folder(dataFolder);
    Recordset schema = db.queryNative(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid"));
    QString schemaText;
    for (; !schema.eof(); schema.moveNext())
        schemaText += schema.field(0).toString() + QStringLiteral(";\n\n");
    writeFile(folder.filePath(QStringLiteral("schema.sql")), schemaText);
    for (const QString &table : db.tableNames()) {
        Recordset rs = db.queryNative(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quoteName(table)));
        QString text;
        QTextStream out(&text);
        WriteRecordset(rs, out, false);
        out.flush();
        secrets = secrets || MaskSecrets(text) != text;
        writeFile(folder.filePath(table + QStringLiteral(".tsv")), text);
    }
    return secrets;
}

QString MaskSecrets(const QString &text)
{
    static const QRegularExpression secret(QStringLiteral("((?:^|[;\\s])(?:PWD|Password|Database Password)\\s*=\\s*)(\\{(?:[^}]|\\}\\})*\\}|[^;]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString masked = text;
    masked.replace(secret, QStringLiteral("\\1********"));
    return masked;
}

void WriteRecordset(Recordset &rs, QTextStream &out, bool maskSecrets)
{
    QStringList header;
    for (int i = 0; i < rs.fieldCount(); ++i)
        header << rs.fieldName(i);
    out << header.join(QLatin1Char('\t')) << '\n';
    for (; !rs.eof(); rs.moveNext()) {
        QStringList fields;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QString text = SeedText(rs.field(i), rs.fieldType(i));
            fields << (maskSecrets ? MaskSecrets(text) : text);
        }
        out << fields.join(QLatin1Char('\t')) << '\n';
    }
}

}  // namespace kv
