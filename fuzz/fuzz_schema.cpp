// The schema.sql of a seed folder: any text is run as the schema of an empty
// plain database file (as the catalogue tool runs it inside the new file, but
// without a key, so each input costs no key derivation). It either fails with
// an error, or gives tables whose names and columns read back, each column of
// a type the seed reader knows, and an empty seed file per table loads.
#include "FuzzSupport.h"

#include "core/CatalogueFiles.h"
#include "core/ControlDatabase.h"
#include "core/DataAccess.h"
#include "platform/AppError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

using namespace kv;
using namespace kv::fuzz;

namespace {

// Words after which a text may leave the database other than empty, or with
// other settings, once its transaction is undone.
bool mayOutliveRollback(const QString &schema)
{
    static const QRegularExpression words(QStringLiteral("\\b(commit|end|rollback|savepoint|release|pragma|attach|detach|vacuum|reindex|analyze)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return words.match(schema).hasMatch();
}

// The plain database the inputs run in; a new empty file when `fresh`.
Connection &database(const QString &file, bool fresh)
{
    static std::unique_ptr<Connection> db;
    if (db && !fresh)
        return *db;
    db.reset();
    Connection::releaseSharedConnections();
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-journal"));
    Connection::createDatabase(file, QString());
    db = std::make_unique<Connection>();
    db->setConnectionString(BuildConnectionString(2, file, QString(), {}, {}));
    db->open();
    return *db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static QTemporaryDir folder(scratchTemplate());
    const QString file = folder.filePath(QStringLiteral("schema.db"));
    const QString seed = folder.filePath(QStringLiteral("seed"));
    QDir(seed).removeRecursively();
    QDir().mkpath(seed);

    const QString schema = QString::fromUtf8(bytes(data, size));
    // Each input starts from an empty database: its transaction is undone after
    // it, and after a text that may outlive that undo the next gets a new file.
    static bool dirty = true;
    try {
        Connection &db = database(file, dirty);
        check(db.tableNames().isEmpty(), "an input did not start from an empty database", schema);
        db.beginTransaction();
        try {
            db.executeNative(schema);
        } catch (const AppError &e) {
            check(!e.description().isEmpty(), "a schema error without a description", schema);
            throw;
        }
        const QStringList tables = db.tableNames();
        for (const QString &table : tables) {
            const QVector<Column> columns = db.tableColumns(table);
            QStringList header;
            for (const Column &c : columns) {
                const int t = int(c.type);
                check(t == 1 || t == 3 || t == 4 || t == 6 || t == 7 || t == 8 || t == 10, "a column of an unknown type", schema);
                header << c.name;
            }
            // A seed file with the header alone: no rows, or an error that names the file.
            QFile tsv(QDir(seed).filePath(table + QStringLiteral(".tsv")));
            if (table.contains(QLatin1Char('/')) || table.contains(QLatin1Char('\0')) || !tsv.open(QIODevice::WriteOnly))
                continue;
            tsv.write(header.join(QLatin1Char('\t')).toUtf8() + '\n');
        }
        if (!tables.isEmpty() && !QDir(seed).entryList({QStringLiteral("*.tsv")}, QDir::Files).isEmpty()) {
            try {
                LoadCatalogue(db, seed);
            } catch (const AppError &e) {
                check(!e.description().isEmpty(), "a seed error without a description", schema);
            }
        }
    } catch (const AppError &) {
    }
    dirty = mayOutliveRollback(schema);
    try {
        database(file, false).rollback();
    } catch (const AppError &) {
        dirty = true;  // no transaction left to undo
    }
    return 0;
}
