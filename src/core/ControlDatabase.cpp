#include "core/ControlDatabase.h"

#include "core/CatalogueFiles.h"
#include "core/DataAccess.h"
#include "core/DataBackend.h"
#include "core/ErrorHandler.h"
#include "core/ProgramFiles.h"
#include "core/ProgramValues.h"
#include "core/RunLog.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/WorkingConnection.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/SecretStore.h"
#include "platform/Termination.h"

#include <QFileInfo>

#include <unistd.h>

namespace kv {

namespace {

const QString Label = QStringLiteral("OpenControlDatabase");

// The error handler of each step of OpenControlDatabase: the passed errors let
// the next step run; a provider failure first looks for a running instance.
void controlStepError(const AppError &error)
{
    if (error.number() == err::ProviderFailure && app().installed.startup)
        app().installed.startup->testDuplicateInstance();
    StandardErrorHandler(Label, error, {err::InvalidUseOfNull, err::ObjectNotSet, err::ObjectInvalid});
}

void keepRowPasswordApart();

}  // namespace

Connection &OpenControlDatabaseHandle()
{
    const std::shared_ptr<Connection> &handle = app().db.ControlDatabase;
    if (!handle || !handle->isOpen())
        throw objectNotSet();
    return *handle;
}

bool ControlDatabaseIsWritable()
{
    const QFileInfo info(LocalControlFile());
    return info.isFile() && ::access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK) == 0
           && FolderIsWritable(info.absolutePath());
}

QString LocalControlFile()
{
    return ProgramFilePath(ProgramFile::Catalogue);
}

void StartOpeningControlDatabase()
{
    // The running program's file, as QCoreApplication finds it, before there is one.
    const QFileInfo program(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    if (!program.isFile())
        return;
    const QString folder = program.absolutePath() + QLatin1Char('/');
    const QString file = FindFile(folder, program.completeBaseName() + QStringLiteral(".CFG"));
    if (QFileInfo(file).isFile())
        startOpeningLocalDatabase(file, ConfiguredDbPassword());
}

int OpenControlDatabase()
{
    ProgramValues &p = app().program;
    DatabaseState &db = app().db;
    SettingsRecord &s = app().settings;
    QString file;
    ErrorBoundary(controlStepError, [] { rtnWriteLog(QStringLiteral("Opening Control Database")); });
    ErrorBoundary(controlStepError, [] { LoadINIFileArrays(); });
    ErrorBoundary(controlStepError, [&] { p.MessageTitle = p.ProgramTitle + QStringLiteral(" - Initialization"); });
    ErrorBoundary(controlStepError, [] { PrepareCatalogue(); });
    ErrorBoundary(controlStepError, [&] { file = LocalControlFile(); });
    // Copies half-built by a killed catalogue tool or refresh are not kept for ever.
    ErrorBoundary(IgnoreError, [&] { RemoveStaleCopies(file); });
    ErrorBoundary(controlStepError, [&] {
        // Whatever else has the file's name (a folder, a pipe, a link) is
        // refused by the open, which says what it is.
        if (!QFileInfo::exists(file) && !IsSymbolicLink(file))
            throw AppError(err::ProviderFailure, QStringLiteral("The control database is missing: there is no %1.cfg (nor %1.mdb) in '%2'.")
                                                     .arg(p.ProgramName, p.ProgramFolder));
        auto connection = std::make_shared<Connection>();
        connection->setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;") + QStringLiteral("Persist Security Info=False;")
                                        + QStringLiteral("Data Source=") + quoteConnectionValue(file) + QStringLiteral(";")
                                        + QStringLiteral("JET OLEDB:Database Password=") + quoteConnectionValue(p.DefaultDbPassword)
                                        + QStringLiteral(";") + QStringLiteral("Mode=ReadWrite;"));
        connection->setConnectionTimeout(30);
        connection->open();
        db.ControlConnection = connection;
    });
    ErrorBoundary(controlStepError, [&] {
        if (db.ControlDatabase)
            db.ControlDatabase->close();
        db.ControlDatabase.reset();
        db.ControlDatabase = Connection::openDatabase(
            file, false, false,
            QStringLiteral(";DATABASE=") + quoteConnectionValue(file) + QStringLiteral(";PWD=") + quoteConnectionValue(p.DefaultDbPassword) + QStringLiteral(";"));
    });
    ErrorBoundary(controlStepError, [] { ReadSettingsRecord(); });
    ErrorBoundary(controlStepError, [] { ApplySettingsDefaults(); });
    ErrorBoundary(controlStepError, [] { SetCompanyInfo(); });
    ErrorBoundary(controlStepError, [&] { db.DatabasePath.clear(); });
    ErrorBoundary(controlStepError, [&] {
        if (!s.dbConnect.isEmpty()) {
            db.CurrentConnect = WorkingConnectString(s.dbConnect);
            db.CurrentProvider = s.ProviderIndex;
            keepRowPasswordApart();
        } else {
            db.CurrentConnect.clear();
            GetDefaultDatabase();
        }
    });
    ErrorBoundary(controlStepError, [&] {
        const QString source = ParseDBConnect(db.CurrentConnect, QStringLiteral("Data Source="));
        if (!source.isEmpty())
            db.DatabasePath = source;
        const QString database = ParseDBConnect(db.CurrentConnect, QStringLiteral("database="));
        if (!database.isEmpty())
            db.DatabasePath = database;
    });
    ErrorBoundary(controlStepError, [] { SetSQLGlobals(); });
    ErrorBoundary(controlStepError, [&] { rtnWriteLog(QStringLiteral("Product Family: ") + s.ProductFamily); });
    rtnWriteLog(QStringLiteral("Control Database Opened Successfully"));
    return 0;
}

namespace {

// The provider number of a connection string to an Access file (1 or 2), else 0.
int jetProvider(const QString &connect)
{
    const QString provider = connectionValue(connect, QStringLiteral("Provider"));
    if (provider.startsWith(QLatin1String("Microsoft.Jet.OLEDB.3"), Qt::CaseInsensitive))
        return 1;
    if (provider.startsWith(QLatin1String("Microsoft.Jet"), Qt::CaseInsensitive))
        return 2;
    return 0;
}

// True when `source` (a connection's Data Source) names the control database
// beside the program: its bare file name, or a path to that very file.
bool namesLocalControlFile(const QString &source)
{
    if (source.isEmpty())
        return false;
    const QString local = LocalControlFile();
    if (!source.contains(QLatin1Char('/')) && !source.contains(QLatin1Char('\\')))
        return source.compare(QFileInfo(local).fileName(), Qt::CaseInsensitive) == 0;
    const QFileInfo named(source);
    const QFileInfo here(local);
    return named.exists() && here.exists() && named.canonicalFilePath() == here.canonicalFilePath();
}

}  // namespace

namespace {

// The keys that carry a password in the connection strings of the providers.
const QStringList PasswordKeys = {QStringLiteral("PWD"), QStringLiteral("Password"), QStringLiteral("Jet OLEDB:Database Password")};

QString passwordOf(const QString &connect)
{
    for (const QString &key : PasswordKeys)
        if (QString password = connectionValue(connect, key); !password.isEmpty())
            return password;
    return {};
}

bool isLocalControlConnection(const QString &connect)
{
    return jetProvider(connect) != 0 && namesLocalControlFile(connectionValue(connect, QStringLiteral("Data Source")));
}

// The key a provider's connection string gives its password under.
QString passwordKeyOf(const QString &connect)
{
    if (jetProvider(connect) != 0)
        return QStringLiteral("Jet OLEDB:Database Password");
    return connectionValue(connect, QStringLiteral("Provider")).isEmpty() ? QStringLiteral("PWD") : QStringLiteral("Password");
}

}  // namespace

QString StoredConnectString(const QString &connect)
{
    if (isLocalControlConnection(connect))
        return BuildConnectionString(jetProvider(connect), QFileInfo(LocalControlFile()).fileName(), QString(), QString(), QString());
    return withoutConnectionKeys(connect, PasswordKeys);
}

QString WorkingConnectString(const QString &stored)
{
    if (isLocalControlConnection(stored))
        return BuildConnectionString(jetProvider(stored), LocalControlFile(), app().program.DefaultDbPassword, QString(), QString());
    // An older row may still hold its password.
    if (!passwordOf(stored).isEmpty())
        return stored;
    const std::optional<QString> password = ReadSecret(stored);
    if (!password)
        return stored;
    // StoredConnectString gives back `stored` exactly: the name the password
    // is kept under.
    return withConnectionPair(stored, passwordKeyOf(stored), *password);
}

namespace {

// A settings row written before passwords were kept apart gives its password
// to the secret store and keeps its connection without it.
void keepRowPasswordApart()
{
    SettingsRecord &s = app().settings;
    if (passwordOf(s.dbConnect).isEmpty() || isLocalControlConnection(s.dbConnect) || !KeepConnectionPassword(s.dbConnect))
        return;
    s.dbConnect = StoredConnectString(s.dbConnect);
    rtnSaveINIData(1, 0);
}

}  // namespace

bool KeepConnectionPassword(const QString &connect)
{
    const QString password = passwordOf(connect);
    if (password.isEmpty() || isLocalControlConnection(connect))
        return true;
    QString why;
    if (StoreSecret(StoredConnectString(connect), password, &why))
        return true;
    rtnWriteLog(QStringLiteral("The password of the database connection could not be kept: ") + why);
    return false;
}

QString BuildConnectionString(int provider, const QString &database, const QString &password, const QString &server,
                              const QString &userId)
{
    const auto q = quoteConnectionValue;
    switch (provider) {
    case 1:
    case 2: {
        QString s = provider == 1 ? QStringLiteral("Provider=Microsoft.Jet.OLEDB.3.51;Persist Security Info=False;")
                                  : QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;");
        s += QStringLiteral("Data Source=") + q(database);
        if (!password.isEmpty())
            s += QStringLiteral(";JET OLEDB:Database Password=") + q(password);
        return s + QStringLiteral(";Mode=ReadWrite");
    }
    case 3:
        return QStringLiteral("UID=") + q(userId) + QStringLiteral(";") + QStringLiteral("PWD=") + q(password) + QStringLiteral(";")
               + QStringLiteral("DRIVER={SQL Server};") + QStringLiteral("SERVER=") + q(server) + QStringLiteral(";")
               + QStringLiteral("DATABASE=") + q(database) + QStringLiteral(";");
    case 4:
        return QStringLiteral("Provider=MSDAORA.1;") + QStringLiteral("Password=") + q(password) + QStringLiteral(";")
               + QStringLiteral("User ID=") + q(userId) + QStringLiteral(";") + QStringLiteral("Data Source=") + q(server)
               + QStringLiteral(";") + QStringLiteral("Persist Security Info=True");
    case 5: {
        // A server on this computer may be named by the path of its socket file.
        const QString host = server.startsWith(QLatin1Char('/')) ? QStringLiteral("localhost;SOCKET=") + q(server) : q(server);
        return QStringLiteral("DRIVER=") + q(GetProviderName(5)) + QStringLiteral(";") + QStringLiteral("SERVER=") + host
               + QStringLiteral(";") + QStringLiteral("DATABASE=") + q(database) + QStringLiteral(";") + QStringLiteral("UID=")
               + q(userId) + QStringLiteral(";") + QStringLiteral("PWD=") + q(password) + QStringLiteral(";")
               + QStringLiteral("OPTION=") + QStringLiteral("165932");
    }
    default:
        return {};
    }
}

int SetDatabaseConnection(int provider, QString &database, const QString &password, const QString &server,
                          const QString &userId, QString *connectOut, int noSave)
{
    if (provider == 4)
        database = server;
    // The program's own catalogue is keyed with the build's password, which the
    // user need not know: an empty password chooses it all the same.
    const bool ownCatalogue = (provider == 1 || provider == 2) && password.isEmpty() && namesLocalControlFile(database);
    const QString connect =
        BuildConnectionString(provider, database, ownCatalogue ? app().program.DefaultDbPassword : password, server, userId);
    if (connectOut)
        *connectOut = connect;
    else
        app().db.CurrentConnect = connect;
    const long r = rtnOpenConnection();
    // The settings record keeps the connection that works until a new one has opened.
    if (r == 0 && noSave == 0) {
        KeepConnectionPassword(app().db.CurrentConnect);
        app().settings.ProviderIndex = provider;
        app().settings.dbConnect = StoredConnectString(app().db.CurrentConnect);
        rtnSaveINIData(1, 0);
    }
    return int(r);
}

QString GetProviderName(int id)
{
    QString name;
    Guarded(QStringLiteral("GetProviderName"), [&] {
        Recordset rs = OpenControlDatabaseHandle().openRecordset(QStringLiteral("SELECT * FROM DataProviders ") + QStringLiteral("WHERE ID = ") + QString::number(id));
        rs.moveFirst();
        name = rs.field(QStringLiteral("ProviderName")).toString();
        rs.close();
    }, {err::NoCurrentRow});
    return name;
}

void GetDefaultDatabase()
{
    Guarded(QStringLiteral("GetDefaultDatabase"), [] {
        ProgramValues &p = app().program;
        DatabaseState &db = app().db;
        Recordset rs = OpenControlDatabaseHandle().openRecordset(QStringLiteral("SELECT ID ") + QStringLiteral("FROM DataProviders ")
                                                         + QStringLiteral("WHERE IsSupported=True"));
        // A server database needs its server, login and password from the user:
        // only a file provider can be the default, so only those rows count.
        QList<int> fileProviders;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            if (const int supported = rs.field(QStringLiteral("ID")).toInt(); supported == 1 || supported == 2)
                fileProviders << supported;
        rs.close();
        if (fileProviders.size() != 1)
            return;
        const int id = fileProviders.first();
        // The file ConfigFileName names, where the program keeps it (beside
        // itself, or the user's copy).
        QString path = LocalControlFile();
        if (QFileInfo(path).fileName().compare(p.ConfigFileName, Qt::CaseInsensitive) != 0 || !FileExists(path))
            return;
        // Any error number, negative ones included, means the connection did not open.
        if (SetDatabaseConnection(id, path, p.DefaultDbPassword, QString(), QString(), nullptr, 0) != 0)
            return;
        db.CurrentProvider = id;
        app().settings.ProviderIndex = id;
        app().settings.dbConnect = StoredConnectString(db.CurrentConnect);
        rtnSaveINIData(1, 0);
    }, {err::NoCurrentRow});
}

QString ParseDBConnect(const QString &connect, const QString &key)
{
    // "Data Source=" names the key "Data Source"; the value is read by the one
    // connection string reader, so text inside a braced value is never a key.
    QString name = key.trimmed();
    if (name.endsWith(QLatin1Char('=')))
        name.chop(1);
    if (name.isEmpty())
        return {};
    return connectionValue(connect, name);
}

int SqlDialectOf(const QString &connect)
{
    QString n = ParseDBConnect(connect, QStringLiteral("provider="));
    if (n.isEmpty())
        n = ParseDBConnect(connect, QStringLiteral("driver="));
    if (n.isEmpty())
        return 1;
    if (n.startsWith(QLatin1String("MSDAORA"), Qt::CaseInsensitive))
        return 4;
    if (n.startsWith(QLatin1String("Microsoft.Jet"), Qt::CaseInsensitive))
        return 2;
    // The MariaDB driver speaks the same dialect as the MySQL one.
    if (n.contains(QLatin1String("MySQL"), Qt::CaseInsensitive) || n.contains(QLatin1String("MariaDB"), Qt::CaseInsensitive))
        return 5;
    // Any other driver (SQL Server) gets its SQL unchanged.
    return 1;
}

void SetSQLGlobals()
{
    app().db.DbType = SqlDialectOf(app().db.CurrentConnect);
}

QString CleanSQL(const QString &sql)
{
    return CleanSQL(sql, app().db.DbType);
}

namespace {

QString cleanForMySql(QString text)
{
    text.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    text.replace(QStringLiteral("true"), QStringLiteral("-1"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("false"), QStringLiteral("0"), Qt::CaseInsensitive);
    const QString as = QStringLiteral(" as ");
    for (;;) {
        qsizetype p = text.indexOf(QLatin1Char('+'));
        if (p < 0)
            p = text.indexOf(QLatin1Char('&'));
        if (p < 0)
            break;
        // The item runs from after the last "," before the join to just after " as ".
        const qsizetype s = text.lastIndexOf(QLatin1Char(','), p) + 1;
        const qsizetype a = text.indexOf(as, p, Qt::CaseInsensitive);
        qsizetype e = a >= 0 ? a + as.size() : text.size();
        QString item = text.mid(s, e - s);
        if (a >= 0) {
            qsizetype lead = 0;
            while (lead < item.size() && item[lead] == QLatin1Char(' '))
                ++lead;
            item = QStringLiteral(" concat(") + item.mid(lead);
            item.replace(QLatin1Char('+'), QLatin1Char(',')).replace(QLatin1Char('&'), QLatin1Char(','));
            item.replace(as, QStringLiteral(") AS "), Qt::CaseInsensitive);
        } else {
            item.replace(QLatin1Char('+'), QLatin1Char(',')).replace(QLatin1Char('&'), QLatin1Char(','));
            // Drop each quoted literal together with the comma after it; a literal
            // with no comma after it goes with the comma before it.
            qsizetype q;
            while ((q = item.indexOf(QLatin1Char('\''))) >= 0) {
                const qsizetype l = item.lastIndexOf(QLatin1Char(','), q);
                const qsizetype r = item.indexOf(QLatin1Char(','), q + 1);
                if (r >= 0)
                    item = item.left(l + 1) + item.mid(r + 1);
                else
                    item = item.left(qMax<qsizetype>(l, 0));
            }
        }
        if (e >= text.size() - 1)
            e = text.size();
        text = text.left(s) + item + text.mid(e);
        text.replace(QStringLiteral(" concat(trim ("), QStringLiteral(" trim(concat("), Qt::CaseInsensitive);
        text.replace(QStringLiteral(" concat(trim("), QStringLiteral(" trim(concat("), Qt::CaseInsensitive);
    }
    return text;
}

}  // namespace

QString CleanSQL(const QString &sql, int dbType)
{
    QString result;
    Guarded(QStringLiteral("CleanSQL"), [&] {
        switch (dbType) {
        case 1:
        case 2:
            result = sql;
            break;
        case 4:
            result = QString(sql).remove(QLatin1Char('[')).remove(QLatin1Char(']')).remove(QLatin1Char(';'));
            break;
        case 5:
            result = cleanForMySql(sql);
            break;
        default:
            result.clear();
            break;
        }
    });
    return result;
}

bool ValidateMDACVersion()
{
    bool valid = true;
    Guarded(QStringLiteral("ValidateMDACVersion"), [&] {
        ProgramValues &p = app().program;
        const SettingsRecord &s = app().settings;
        // The installed version is that of the library serving the database in use.
        QString installed;
        ErrorBoundary(IgnoreError, [&] {
            Connection probe;
            probe.setConnectionString(app().db.CurrentConnect);
            probe.setConnectionTimeout(30);
            probe.open();
            installed = probe.dataAccessVersion();
            probe.close();
        });
        if (installed.startsWith(QLatin1Char('0')))
            installed.remove(0, 1);
        if (installed.isEmpty()) {
            rtnWriteLog(QStringLiteral("User not logged on as administrator: Unable to verify MDAC Version"));
            return;
        }
        const QString required = s.MDACVersion;
        if (s.IsServerProduct && required != installed.left(required.size())) {
            p.MessageText = QStringLiteral("An incorrect version of Microsoft MDAC is installed on this machine.") + QStringLiteral("\n\n")
                            + QStringLiteral("MDAC Version '") + required + QStringLiteral("' is required for this application ")
                            + QStringLiteral("but MDAC Version '") + installed + QStringLiteral("' is installed.") + QStringLiteral("\n\n")
                            + QStringLiteral("Please contact Technical Support to have the correct version of ")
                            + QStringLiteral("MDAC installed, or install a version of this application that is ")
                            + QStringLiteral("compatible with the installed version of MDAC.");
            MsgBox(p.MessageText, Msg::Critical, p.MessageTitle);
            rtnWriteLog(p.MessageText);
            valid = false;
        }
    });
    return valid;
}

}  // namespace kv
