// The catalogue seed reader: any bytes as the .tsv file of a table of the
// catalogue. It either loads the rows (as many as the file has lines after its
// header, each value read back unchanged when the table is written out as seed
// text and loaded again) or stops with an error that names the file; it never
// crashes, and a failed load changes nothing.
#include "FuzzProgram.h"

#include "platform/AppError.h"

#include <QDir>
#include <QFile>

using namespace kv;
using namespace kv::fuzz;

namespace {

QString seedFolder()
{
    static QTemporaryDir folder(scratchTemplate());
    return folder.path();
}

void writeSeed(const QString &table, const QByteArray &content)
{
    QDir(seedFolder()).removeRecursively();
    QDir().mkpath(seedFolder());
    QFile file(QDir(seedFolder()).filePath(table + QStringLiteral(".tsv")));
    check(file.open(QIODevice::WriteOnly) && file.write(content) == content.size(), "cannot write the seed file");
}

QList<QVariantList> rowsOf(Connection &db, const QString &table)
{
    Recordset rs = db.queryNative(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
    QList<QVariantList> rows;
    for (; !rs.eof(); rs.moveNext()) {
        QVariantList row;
        for (int i = 0; i < rs.fieldCount(); ++i)
            row << rs.field(i);
        rows << row;
    }
    return rows;
}

long countOf(Connection &db, const QString &table)
{
    return db.queryNative(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).field(0).toLongLong();
}

// Loads the seed in a transaction that is always undone; the error text when it fails.
std::optional<QString> load(Connection &db, long *loaded)
{
    db.beginTransaction();
    std::optional<QString> error;
    try {
        *loaded = LoadCatalogue(db, seedFolder());
    } catch (const AppError &e) {
        error = e.description();
    }
    return error;
}

}  // namespace

// The catalogue is built before the first input, so its cost never counts
// against an input's time.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    openFuzzProgram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    openFuzzProgram();
    Connection &db = *app().db.ControlDatabase;
    static const QStringList tables = db.tableNames();
    const QString table = tables[data[0] % tables.size()];
    static QMap<QString, long> counts;
    if (!counts.contains(table))
        counts[table] = countOf(db, table);

    writeSeed(table, bytes(data + 1, size - 1));
    long loaded = 0;
    const std::optional<QString> error = load(db, &loaded);
    if (error) {
        db.rollback();
        check(!error->isEmpty() && error->contains(seedFolder()), "a seed error that does not name the file", *error);
        check(countOf(db, table) == counts[table], "a failed load changed the table", *error);
        return 0;
    }
    check(countOf(db, table) == loaded, "the rows loaded are not the rows counted", table);

    // Written out as seed text and loaded again, every value comes back the same.
    const QList<QVariantList> first = rowsOf(db, table);
    QVector<Column> columns = db.tableColumns(table);
    QString text;
    for (int i = 0; i < columns.size(); ++i)
        text += (i ? QStringLiteral("\t") : QString()) + columns[i].name;
    text += QLatin1Char('\n');
    for (const QVariantList &row : first) {
        for (int i = 0; i < columns.size(); ++i)
            text += (i ? QStringLiteral("\t") : QString()) + SeedText(row.value(i), columns[i].type);
        text += QLatin1Char('\n');
    }
    db.rollback();
    writeSeed(table, text.toUtf8());
    const std::optional<QString> again = load(db, &loaded);
    const QList<QVariantList> second = again ? QList<QVariantList>() : rowsOf(db, table);
    db.rollback();
    check(!again, "seed text written from loaded rows does not load", again.value_or(QString()) + QStringLiteral("\n") + text);
    check(second.size() == first.size(), "seed text written from loaded rows loads other rows", text);
    for (qsizetype r = 0; r < first.size(); ++r)
        for (qsizetype c = 0; c < first[r].size(); ++c)
            check(first[r][c] == second[r][c] && first[r][c].isNull() == second[r][c].isNull(),
                  "a value changed on its way through seed text",
                  QStringLiteral("%1 row %2 column %3: [%4] -> [%5]")
                      .arg(table).arg(r + 1).arg(columns.value(c).name, first[r][c].toString(), second[r][c].toString()));
    return 0;
}
