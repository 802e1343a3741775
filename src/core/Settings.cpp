/*
 * Carries the settings row between the control database and app().settings, and passes a newly
 * chosen connection on to the settings, labels and registry. One list of columns, each with
 * position, name, type and accessors, drives both reading and saving. The row lives in one of two
 * tables: INI, addressed by position and holding scrambled text, or INIFile, addressed by name and
 * holding plain values. ReadSettingsRecord finds out which and keeps the answer in
 * PlainSettingsTable, so it has to run before rtnSaveINIData. SaveINIValues fills the connection
 * fields first and then saves them as group 1.
 */
#include "core/Settings.h"

#include "BuildSettings.h"
#include "core/ControlDatabase.h"
#include "core/DataAccess.h"
#include "core/ErrorHandler.h"
#include "core/MainWindow.h"
#include "core/ProgramValues.h"
#include "core/RunLog.h"
#include "core/Scramble.h"
#include "platform/RegistryStore.h"
#include "platform/Termination.h"

#include <QLocale>

namespace kv {

namespace {

// One column of the settings row the program reads or writes.
struct SettingColumn
{
    // The zero-based field index in INI, and the index in ColumnNames and ColumnTypes. INIFile is
    // addressed by name instead.
    int position;
    const char *name;
    FieldType type;
    // Plain function pointers; the lambdas in the list convert to them because they capture
    // nothing.
    QVariant (*get)(const SettingsRecord &);
    void (*set)(SettingsRecord &, const QVariant &);
    bool onlyWhenNotEmpty;  // scrambled table: an empty stored text is skipped
};

// Each macro expands to two initialisers, the getter and then the setter, and so fills two members
// of SettingColumn at once. Their order must stay that of the struct.
#define KV_TEXT(member) \
    [](const SettingsRecord &s) { return QVariant(s.member); }, [](SettingsRecord &s, const QVariant &v) { s.member = v.toString(); }
#define KV_INT(member) \
    [](const SettingsRecord &s) { return QVariant(s.member); }, [](SettingsRecord &s, const QVariant &v) { s.member = v.toInt(); }
#define KV_BOOL(member) \
    [](const SettingsRecord &s) { return QVariant(s.member); }, [](SettingsRecord &s, const QVariant &v) { s.member = v.toBool(); }
#define KV_DATE(member) \
    [](const SettingsRecord &s) { return QVariant(s.member); }, [](SettingsRecord &s, const QVariant &v) { s.member = v.toDate(); }

// Built once and never changed, so pointers and references to its entries stay valid. The entries
// must stay in rising order of position, because LoadINIFileArrays fills the gaps while walking
// forward. Numbers missing here, such as 12 or 29, are columns the program does not handle.
const QList<SettingColumn> &columns()
{
    static const QList<SettingColumn> list = {
        {3, "Version", FieldType::Text, KV_TEXT(Version), false},
        {6, "ProviderIndex", FieldType::Integer, KV_INT(ProviderIndex), true},
        {7, "dbConnect", FieldType::Text, KV_TEXT(dbConnect), true},
        {8, "Opt0", FieldType::Boolean, KV_BOOL(Opt0), false},
        {9, "Opt1", FieldType::Boolean, KV_BOOL(Opt1), false},
        {10, "Opt2", FieldType::Boolean, KV_BOOL(Opt2), false},
        {11, "Opt3", FieldType::Boolean, KV_BOOL(Opt3), false},
        {13, "Website", FieldType::Text, KV_TEXT(Website), true},
        {14, "WebName", FieldType::Text, KV_TEXT(WebName), true},
        {15, "TechSupportEmail", FieldType::Text, KV_TEXT(TechSupportEmail), true},
        {16, "MDACVersion", FieldType::Text, KV_TEXT(MDACVersion), true},
        {17, "Interval", FieldType::Integer, KV_INT(Interval), false},
        {18, "LastDate", FieldType::Date, KV_DATE(LastDate), true},
        {19, "IsServerProduct", FieldType::Boolean, KV_BOOL(IsServerProduct), false},
        {20, "MaxUsers", FieldType::Integer, KV_INT(MaxUsers), false},
        {21, "UOpt0", FieldType::Boolean, KV_BOOL(UOpt0), false},
        {22, "UOpt1", FieldType::Boolean, KV_BOOL(UOpt1), false},
        {23, "UOpt2", FieldType::Boolean, KV_BOOL(UOpt2), false},
        {24, "UOpt3", FieldType::Boolean, KV_BOOL(UOpt3), false},
        {25, "UField0", FieldType::Text, KV_TEXT(UField0), false},
        {26, "UField1", FieldType::Text, KV_TEXT(UField1), false},
        {27, "UField2", FieldType::Text, KV_TEXT(UField2), false},
        {28, "UField3", FieldType::Text, KV_TEXT(UField3), false},
        {31, "ProductWebPage", FieldType::Text, KV_TEXT(ProductWebPage), false},
        {32, "WebSite2", FieldType::Text, KV_TEXT(WebSite2), false},
        {33, "WebName2", FieldType::Text, KV_TEXT(WebName2), false},
        {34, "ProductFamily", FieldType::Text, KV_TEXT(ProductFamily), false},
    };
    return list;
}

#undef KV_TEXT
#undef KV_INT
#undef KV_BOOL
#undef KV_DATE

// Columns up to this position must exist in the table; ReadSettingsRecord accepts that later ones
// are absent.
constexpr int LastDatePosition = 18;

// Finds an entry by exact name, including letter case; an unknown name throws and does not return
// a default.
const SettingColumn &column(const char *name)
{
    for (const SettingColumn &c : columns())
        if (qstrcmp(c.name, name) == 0)
            return c;
    throw itemNotFound(QString::fromLatin1(name));
}

AppError typeMismatch()
{
    return AppError(err::TypeMismatch, QStringLiteral("Type mismatch"));
}

// The system's short date form with a four-digit year, so that a date written
// into the scrambled table reads back as the same date.
QString shortDateFormat()
{
    QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    // The test is needed because replacing would hit both halves of "yyyy" and double it. "M/d/yy"
    // becomes "M/d/yyyy".
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

// A stored value converted to the column's type, as the typed table holds it.
QVariant typed(const QVariant &value, FieldType type)
{
    // ReadSettingsRecord recognises this error and leaves the setting as it was.
    if (value.isNull())
        throw invalidUseOfNull();
    bool ok = true;
    switch (type) {
    case FieldType::Integer: {
        // Goes through a double, so a stored "12.6" is accepted and becomes 13. Text that is no
        // number, or a value such as 40000 that does not fit 16 bits, is a type mismatch.
        const double d = value.toString().trimmed().toDouble(&ok);
        if (!ok || d < -32768.5 || d > 32767.5)
            throw typeMismatch();
        return int(std::lround(d));
    }
    case FieldType::Boolean:
        if (value.typeId() == QMetaType::Bool)
            return value;
        if (value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (value.toString().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        {
            // Any number other than 0 is true, which covers the "-1" and "0" that storedText
            // writes.
            const double d = value.toString().trimmed().toDouble(&ok);
            if (!ok)
                throw typeMismatch();
            return d != 0;
        }
    case FieldType::Date: {
        if (value.typeId() == QMetaType::QDate)
            return value;
        const QString text = value.toString().trimmed();
        // The form storedText writes is tried first, so a date saved under the same system locale
        // reads back exactly. The system's own short form, ISO and month/day/year follow for other
        // text; the first that gives a valid date wins, so 3/4/2020 follows the system's order of
        // day and month where that form fits.
        QDate date = QLocale::system().toDate(text, shortDateFormat());
        if (!date.isValid())
            date = QLocale::system().toDate(text, QLocale::ShortFormat);
        if (!date.isValid())
            date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            date = QDate::fromString(text, QStringLiteral("M/d/yyyy"));
        if (!date.isValid())
            throw typeMismatch();
        // A year read with two digits is given a century: 29 becomes 2029 and 30 becomes 1930.
        if (date.year() < 100)
            date = date.addYears(date.year() < 30 ? 2000 : 1900);
        return date;
    }
    default:
        return value.toString();
    }
}

// The text a value is stored as in the scrambled table, before scrambling.
QString storedText(const QVariant &value, FieldType type)
{
    switch (type) {
    case FieldType::Boolean: return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case FieldType::Integer: return QString::number(value.toInt());
    case FieldType::Date: return value.toDate().isValid() ? QLocale::system().toString(value.toDate(), shortDateFormat()) : QString();
    default: return value.toString();
    }
}

// True when the current row already holds `value` in the column, as a save
// would write it (a missing column in the plain table counts as holding it).
bool rowHolds(const Recordset &rs, const SettingColumn &c, const QVariant &value, bool plain)
{
    if (plain) {
        // A missing column counts as unchanged because the save could not write it either.
        if (!rs.hasField(QString::fromLatin1(c.name)))
            return true;
        const QVariant stored = rs.field(QString::fromLatin1(c.name));
        // A save writes a date that is not set as Null, so only a Null matches it.
        if (c.type == FieldType::Date && !value.toDate().isValid())
            return stored.isNull();
        if (stored.isNull())
            return false;
        // Both sides are converted first, so a stored "5" equals the number 5. A stored value that
        // cannot be converted counts as different, and the save then replaces it.
        try {
            return typed(stored, c.type) == typed(value, c.type);
        } catch (const AppError &) {
            return false;
        }
    }
    // In the scrambled table a Null and an empty text both read as "not set".
    const QVariant stored = rs.field(c.position);
    // The new value is scrambled and compared with the stored text as it stands, which is exactly
    // what a save would write.
    const QString text = Scramble(storedText(value, c.type), 0, 1);
    return stored.isNull() ? text.isEmpty() : stored.toString() == text;
}

Recordset openSettingsTable(bool plain)
{
    return OpenControlDatabaseHandle().openRecordset(plain ? QStringLiteral("INIFile") : QStringLiteral("INI"), CursorType::Keyset,
                                                     LockType::DenyOthers);
}

}  // namespace

void LoadINIFileArrays()
{
    SettingsRecord &s = app().settings;
    s.ColumnNames.clear();
    s.ColumnTypes.clear();
    for (const SettingColumn &c : columns()) {
        // Pads with empty Text entries up to the column's position, so that ColumnNames[3] is
        // "Version" after three fillers. Clearing both lists first lets the function run again
        // without shifting them.
        while (s.ColumnNames.size() < c.position) {
            s.ColumnNames << QString();
            s.ColumnTypes << FieldType::Text;
        }
        s.ColumnNames << QString::fromLatin1(c.name);
        s.ColumnTypes << c.type;
    }
}

// Tries INI first and falls back to INIFile, then copies each stored value into the settings. A
// column that is Null or not set is passed over, so the value already in the record remains as its
// default.
void ReadSettingsRecord()
{
    SettingsRecord &s = app().settings;
    Recordset rs;
    try {
        rs = openSettingsTable(false);
        s.PlainSettingsTable = false;
    } catch (const AppError &e) {
        // Only the absence of INI itself leads to the other table. The quoted name in the message
        // is checked so that a different missing table is still reported, and if INIFile is absent
        // too, that error goes to the caller.
        if (e.number() != err::TableNotFound || !e.description().contains(QLatin1String("'INI'")))
            throw;
        s.PlainSettingsTable = true;
        rs = openSettingsTable(true);
    }
    rs.moveFirst();
    for (const SettingColumn &c : columns()) {
        try {
            if (s.PlainSettingsTable) {
                const QVariant value = rs.field(QString::fromLatin1(c.name));
                if (value.isNull())
                    continue;
                c.set(s, typed(value, c.type));
            } else {
                const QVariant stored = rs.field(c.position);
                if (stored.isNull())
                    continue;
                const QString text = Scramble(stored.toString(), 1, 1);
                // Only text columns can take an empty stored text.
                if (text.isEmpty() && (c.onlyWhenNotEmpty || c.type != FieldType::Text))
                    continue;
                c.set(s, typed(text, c.type));
            }
        } catch (const AppError &e) {
            if (e.number() == err::InvalidUseOfNull)
                continue;
            // A table without a later column, such as 25, still loads; a missing column 7 is an
            // error.
            if (e.number() == err::ItemNotFound && c.position > LastDatePosition)
                continue;
            throw;
        }
    }
    rs.close();
}

// Needs the settings already read, as it copies their Version to the database state. An empty
// WebSite2 replaces WebName2 as well, even if that holds a name, so that address and name stay a
// pair.
void ApplySettingsDefaults()
{
    SettingsRecord &s = app().settings;
    app().db.DatabaseVersion = s.Version;
    if (s.WebSite2.isEmpty()) {
        if (app().program.DebugMode)
            EndProgram(1);
        s.WebSite2 = QString::fromUtf8(build::MakerWebsite);
        s.WebName2 = QString::fromUtf8(build::MakerName);
    }
}

// Saves one group of settings: 1 the connection, 2 the single option chosen by item, 4 the
// interval and last date. Another group selects no column and writes nothing. Each normal return
// gives 0, so the result does not tell whether the row was written.
int rtnSaveINIData(int group, int item)
{
    Guarded(QStringLiteral("modOpenControlDB:rtnSaveINIData"), [&] {
        SettingsRecord &s = app().settings;
        Recordset rs = OpenControlDatabaseHandle().openRecordset(
            s.PlainSettingsTable ? QStringLiteral("SELECT * FROM INIFIle") : QStringLiteral("SELECT * FROM INI"),
            CursorType::Keyset, LockType::DenyOthers);
        rs.moveFirst();
        QList<const SettingColumn *> group_columns;
        switch (group) {
        case 1: group_columns = {&column("ProviderIndex"), &column("dbConnect")}; break;
        case 2:
            if (item < 0 || item > 3)
                throw AppError(err::InvalidCall, QStringLiteral("Invalid procedure call or argument"));
            // The temporary name lives until the end of this statement, which is long enough:
            // column returns an entry of the lasting list, not anything tied to the name. Item 2
            // selects "Opt2".
            group_columns = {&column(QStringLiteral("Opt%1").arg(item).toLatin1().constData())};
            break;
        case 4: group_columns = {&column("Interval"), &column("LastDate")}; break;
        default: break;
        }
        // The row is written only when a value of the group differs from it, so
        // that a database this user may only read serves as long as nothing changes.
        bool changed = false;
        // Once one difference is found the remaining columns are no longer compared, since the
        // whole group is written anyway.
        for (const SettingColumn *c : group_columns)
            changed = changed || !rowHolds(rs, *c, c->get(s), s.PlainSettingsTable);
        if (!changed) {
            rs.close();
            return;
        }
        if (!ControlDatabaseIsWritable()) {
            rtnWriteLog(QStringLiteral("Settings not saved: the control database cannot be written by this user"));
            rs.close();
            return;
        }
        rs.edit();
        for (const SettingColumn *c : group_columns) {
            const QVariant value = c->get(s);
            if (s.PlainSettingsTable) {
                try {
                    // A date that is not set is stored as Null, matching the test in rowHolds.
                    rs.setField(QString::fromLatin1(c->name), c->type == FieldType::Date && !value.toDate().isValid() ? QVariant() : value);
                } catch (const AppError &e) {
                    // A column absent from the plain table is passed over and the others are still
                    // saved.
                    if (e.number() != err::ItemNotFound)
                        throw;
                }
            } else {
                rs.setField(c->position, Scramble(storedText(value, c->type), 0, 1));
            }
        }
        rs.update();
        rs.close();
    });
    return 0;
}

namespace {

// The folder part of a path, with its separator: "/data/x.cfg" -> "/data/".
QString folderOf(const QString &path)
{
    // The later of the two separators counts, so both styles of path work. With neither, the index
    // is -1 and the result is empty.
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.left(slash + 1);
}

// A colon in second place, as in C:\data, or one leading slash. Two leading slashes are left to
// isSharePath.
bool isLocalPath(const QString &path)
{
    return (path.size() > 1 && path[1] == QLatin1Char(':')) || (path.startsWith(QLatin1Char('/')) && !path.startsWith(QLatin1String("//")));
}

bool isSharePath(const QString &path)
{
    return path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//"));
}

}  // namespace

// The texts are stored before the window is told, and they are kept even when no main window is
// installed.
void ShowDatabaseLabels(const QString &kind, const QString &location)
{
    app().databaseLabels.kind = kind;
    app().databaseLabels.location = location;
    if (MainWindowControl *mainWindow = app().installed.mainWindow)
        mainWindow->showDatabaseLabels();
}

// Makes the current connection the saved one. The provider and connect text must be in the
// settings before the save of group 1, and the folders must be set before WriteRegistryKeys, which
// reads them from the shared state.
void SaveINIValues()
{
    Guarded(QStringLiteral("SaveINIValues"), [] {
        DatabaseState &db = app().db;
        SettingsRecord &s = app().settings;
        KeepConnectionPassword(db.CurrentConnect);
        s.dbConnect = StoredConnectString(db.CurrentConnect);
        s.ProviderIndex = db.CurrentProvider;
        rtnSaveINIData(1, 0);
        SetSQLGlobals();
        QString kind;
        // A "Server=" part decides first; "Data Source=" is looked at only without one. A source
        // of /data/x.db then sets DatabasePath to /data/, while //host/share/x.db sets
        // NetworkFolder to //host/share/.
        QString source = ParseDBConnect(db.CurrentConnect, QStringLiteral("Server="));
        if (!source.isEmpty()) {
            s.NetworkFolder = source;
            kind = QStringLiteral("Using Network Database");
        } else {
            source = ParseDBConnect(db.CurrentConnect, QStringLiteral("Data Source="));
            if (isLocalPath(source)) {
                db.DatabasePath = folderOf(source);
                kind = QStringLiteral("Using Local Database");
            } else if (isSharePath(source)) {
                s.NetworkFolder = folderOf(source);
                kind = QStringLiteral("Using Network Database");
            } else {
                // Neither a local nor a share path, so the text is kept whole, without cutting a
                // folder from it. It may be empty, in which case NetworkFolder is emptied too.
                s.NetworkFolder = source;
                kind = QStringLiteral("Using Network Database");
            }
        }
        ShowDatabaseLabels(kind, source);
        WriteRegistryKeys(app().program.ProgramName, QStringLiteral("Directories"));
    });
}

void WriteRegistryKeys(const QString &appName, const QString &section)
{
    const QList<QPair<QString, QString>> values = {
        {QStringLiteral("ADIR"), app().db.DatabasePath},
        {QStringLiteral("DDIR"), app().program.ProgramFolder},
        {QStringLiteral("NDIR"), app().settings.NetworkFolder},
    };
    for (const auto &entry : values) {
        const QString &name = entry.first;
        const QString &value = entry.second;
        Guarded(QStringLiteral("WriteRegistryKeys"), [&] {
            // An empty folder leaves the earlier registry value in place, and an unchanged one is
            // not written again.
            if (!value.isEmpty() && value != GetSetting(appName, section, name))
                SaveSetting(appName, section, name, value);
        }, {err::InvalidCall});
    }
}

}  // namespace kv
