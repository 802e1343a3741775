// The catalogue seed: a folder with schema.sql and one tab-separated file per
// table (<Table>.tsv: a header of column names, then one line per row; an empty
// field is Null, Booleans 1/0, dates YYYY-MM-DD, "\t", "\n" and "\\" escaped).
#pragma once

#include "core/DataAccess.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace kv {

// Creates a new database file keyed with `password` from the seed folder. The
// database is built in a file beside it that takes its name only when complete,
// so a failure leaves no file behind. An existing file is an error (3204); a
// full disk is error 61, naming the file.
void CreateCatalogue(const QString &databaseFile, const QString &password, const QString &dataFolder);

// Replaces the rows of every table that has a .tsv file in the folder. Every
// .tsv file must name a table exactly, and at least one must be there. Seed
// errors name the file, line and column. The result is the number of rows loaded.
long LoadCatalogue(Connection &db, const QString &dataFolder);

// LoadCatalogue on a database file: the rows are loaded into a copy beside it,
// which replaces the file (keeping its permissions) only when complete. A file or
// folder that is read-only is an error, and nothing changes. When the file is a
// symbolic link, the file it points to is the one replaced; the link stays.
long LoadCatalogueFile(const QString &databaseFile, const QString &password, const QString &dataFolder);

// Changes the password of a database file the same way: a re-keyed copy that
// opens with the new password replaces the file (or the file a link points to).
// Every failure is an error that leaves the file as it was.
void RekeyCatalogueFile(const QString &databaseFile, const QString &password, const QString &newPassword);

// The stamp of a seed folder: a number drawn from the text of schema.sql (when
// there) and of every .tsv file, so that a change to any of them gives another stamp. Create
// and load write it into the database file (its user version), where
// CatalogueStamp reads it back; 0 is a file without one.
int SeedStamp(const QString &dataFolder);
int CatalogueStamp(Connection &db);

// Copies a catalogue file to `copy`, which must not exist yet; the copy is
// readable and writable by its owner only, whatever the original's permissions.
void CopyCatalogueFile(const QString &original, const QString &copy);

// What RefreshCatalogueFile did.
struct CatalogueRefresh
{
    long shippedRows = 0;   // rows of the catalogue tables, from the shipped file
    long settingsRows = 0;  // rows of the settings table kept from the copy
    long userRows = 0;      // rows the copy added to the catalogue tables, kept
    long userEdits = 0;     // parts the user changed or removed, kept so
};

// The table where the parts the user added, changed or removed are noted.
inline constexpr const char *PartsEditsTable = "PartsEdits";

// Refreshes the copy of a catalogue from a newer shipped file: the copy becomes
// the shipped catalogue again, with the copy's settings rows (INIFile) and the
// rows the copy holds under keys the shipped tables do not use (the rows its user
// added; every table is keyed by its first column). The parts noted in
// PartsEdits stay as the user left them: a changed part keeps the user's
// figures, a removed one stays removed, and an added one whose key the shipped
// table now uses too is kept under a new key. Columns are matched by
// name, so a shipped file with more or fewer columns or tables is fine. The new
// copy replaces the old one in one step only when complete.
CatalogueRefresh RefreshCatalogueFile(const QString &shipped, const QString &copy, const QString &password);

// Writes schema.sql and one .tsv file per table into the folder, readable by
// the owner only from their creation on: a dump is a full copy, stored
// connections included. The result is true when a stored password was written.
// A dump that fails leaves no trace of itself (see DumpFolder).
bool DumpCatalogue(Connection &db, const QString &dataFolder);

// The folder a dump writes into, made when missing. Unless complete() is called,
// what the dump made is removed again when this goes: the files that were not
// there before, and the folders it made (when empty). A file that was there
// before and has been replaced stays replaced.
class DumpFolder
{
public:
    explicit DumpFolder(const QString &path);
    ~DumpFolder();
    DumpFolder(const DumpFolder &) = delete;
    DumpFolder &operator=(const DumpFolder &) = delete;

    // The path of a file of the dump in the folder; noted as this run's when it
    // is not there yet.
    QString filePath(const QString &name);
    void complete() { m_complete = true; }

private:
    QString m_path;
    QStringList m_newFiles;
    QStringList m_newFolders;  // outermost first
    bool m_complete = false;
};

// A create, load, re-key or refresh builds its new file as a hidden copy beside
// the file (".<name>.<host>-<process>-<random>.tmp"); a killed run leaves it
// behind. This removes the copies of `file` (and of the file a link `file`
// points to) whose process no longer runs on this computer, and copies named
// the older way (or by another computer) that nothing has changed for a day.
// A copy that a running process is making is never removed. Errors are ignored.
void RemoveStaleCopies(const QString &file);

// Writes a result as text: a header line of column names, then one line per
// row, tab-separated, Null as an empty field. With maskSecrets, passwords inside
// stored connection strings are written as "********".
void WriteRecordset(Recordset &rs, QTextStream &out, bool maskSecrets = true);

// The text with the values of password keys (PWD=, Password=, Database
// Password=) replaced by "********".
QString MaskSecrets(const QString &text);

// Writes a file readable and writable by its owner only, from its creation on;
// it replaces the file in one step.
void WritePrivateFile(const QString &path, const QString &text);

// Writes the rows as a seed file (.tsv) readable by its owner only; true when
// a secret in them was masked.
bool WriteSeedFile(Recordset &rows, const QString &path);

// One field as the seed files write it.
QString SeedText(const QVariant &value, FieldType type);

}  // namespace kv
