#include "support/TestSupport.h"

#include "core/CatalogueFiles.h"
#include "core/DataAccess.h"
#include "core/ControlDatabase.h"
#include "core/ServerCatalogue.h"
#include <QRandomGenerator>
#include <QRegularExpression>
#include "app/MainMenu.h"
#include "app/StartupSequence.h"
#include "core/Startup.h"
#include "core/WorkingConnection.h"
#include "forms/FormWindow.h"
#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>
#include "platform/Clock.h"
#include "platform/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <sys/stat.h>

namespace kv::test {

int ScriptedDialogs::message(const MessageRequest &request)
{
    // The request is recorded before the answer is chosen, so a test also sees messages that only
    // got the default answer.
    shown << request;
    return answers.isEmpty() ? otherwise : answers.takeFirst();
}

QString ScriptedDialogs::fileName(const FileDialogRequest &request)
{
    fileRequests << request;
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

bool ScriptedShell::openDocument(const QString &pathOrUrl)
{
    documents << pathOrUrl;
    return succeed;
}

bool ScriptedShell::startDetached(const QString &program, const QStringList &arguments)
{
    programs << (QStringList{program} + arguments).join(QLatin1Char(' '));
    return succeed;
}

// Starts no process: success is a fixed non-zero number, failure is 0.
qint64 ScriptedShell::startCommand(const QString &commandLine)
{
    programs << commandLine;
    return succeed ? 4242 : 0;
}

bool ScriptedMail::compose(const MailMessage &message)
{
    commands << MailCommandLine(message);
    return succeed;
}

namespace {

// The semicolon and the brace have a meaning in connection strings, so code that forgets to quote
// the password fails in the tests.
const QString TestPassword = QStringLiteral("test;pass}word");

// The control database is built once per test program and copied into each folder.
QString templateDatabase()
{
    // Both statics live until the test program exits, and `dir` is constructed first because the
    // initialiser of `file` builds the database inside it.
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString path = dir.filePath(QStringLiteral("Kelvane.cfg"));
        CreateCatalogue(path, TestPassword, QStringLiteral(KV_DATA_DIR));
        return path;
    }();
    return file;
}

}  // namespace

ProgramFolder::ProgramFolder(bool withDatabase)
{
    QStandardPaths::setTestModeEnabled(true);
    // The program's modules (the internet one) are in the build folder.
    QCoreApplication::addLibraryPath(QStringLiteral(KV_BUILD_DIR));
    // The reset must come before the values below are filled in, or it would wipe them.
    app() = Globals{};
    if (withDatabase)
        QFile::copy(templateDatabase(), databaseFile());
    ProgramValues &p = app().program;
    p.ProgramFolder = path();
    p.ProgramName = QStringLiteral("Kelvane");
    p.ProgramTitle = QStringLiteral("Kelvane Circuit Desk");
    p.ProgramVersion = QStringLiteral("1.00.0000");
    p.ProgramDate = QStringLiteral("12/15/2026");
    p.DefaultDbPassword = TestPassword;
    p.ConfigFileName = QStringLiteral("Kelvane.cfg");
    p.LockedBackColor = QColor(0xC1, 0xD8, 0xE6);
    p.NormalBackColor = QColor(0xFF, 0xFF, 0xFF);
    p.HighlightBackColor = QColor(0xFF, 0xFF, 0xC0);
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // The seam takes ownership in the next call, so the plain pointer is taken first; it is valid
    // only until the destructor clears the seam.
    m_dialogs = dialogs.get();
    setDialogs(std::move(dialogs));
    auto shell = std::make_unique<ScriptedShell>();
    m_shell = shell.get();
    setShell(std::move(shell));
    auto scriptedMail = std::make_unique<ScriptedMail>();
    m_mail = scriptedMail.get();
    setMail(std::move(scriptedMail));
    // The handler captures this object, so it must be removed before the object goes away.
    setTermination([this](int code) { endings << code; });
    setRegistryFile(RegRoot::CurrentUser, file(QStringLiteral("user-registry.ini")));
    setRegistryFile(RegRoot::LocalMachine, file(QStringLiteral("machine/registry.ini")));
}

ProgramFolder::~ProgramFolder()
{
    // Windows go first, and their deferred deletes are run at once, while the program-wide values
    // and the seams they may use still exist. Connections are released after the values that hold
    // them, and the temporary folder is removed last, as a member, once this body has ended.
    FormWindow::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app() = Globals{};
    Connection::releaseSharedConnections();
    setDialogs(nullptr);
    setShell(nullptr);
    setMail(nullptr);
    setTermination({});
    setClock({});
    setRegistryFile(RegRoot::CurrentUser, {});
    setRegistryFile(RegRoot::LocalMachine, {});
}

QString ProgramFolder::path() const { return m_dir.path() + QLatin1Char('/'); }

QString ProgramFolder::file(const QString &name) const { return path() + name; }

void ProgramFolder::copyPictures() const
{
    const QDir pictures(QStringLiteral(KV_DATA_DIR "/../resources/pictures/catalogue"));
    for (const QString &name : pictures.entryList({QStringLiteral("*.svg")}, QDir::Files))
        QFile::copy(pictures.filePath(name), file(name));
}

QString ProgramFolder::password() const { return TestPassword; }

QString ProgramFolder::connectString(const QString &fileName) const
{
    // Both values are put in by one arg() call, so a "%1" or "%2" inside a path or password is not
    // taken for a placeholder.
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;JET OLEDB:Database Password=%2;Mode=ReadWrite;")
        .arg(quoteConnectionValue(file(fileName)), quoteConnectionValue(TestPassword));
}

std::shared_ptr<Connection> ProgramFolder::open() const
{
    auto db = std::make_shared<Connection>();
    db->setConnectionString(connectString());
    db->open();
    return db;
}

MainMenu *ProgramFolder::startToMainMenu()
{
    RegisterWindows();
    OpenControlDatabase();
    rtnOpenNetworkDatabase();
    auto *menu = new MainMenu;
    menu->show();
    // Lets the events queued by showing the menu run, so the caller gets a window that has handled
    // them.
    QCoreApplication::processEvents();
    return menu;
}

QString pairsText(const QMap<QString, QString> &pairs, QChar separator)
{
    // QMap iterates in key order, whatever the order of insertion: B=2 and A=1 with ';' give
    // "A=1;B=2".
    QStringList out;
    for (auto it = pairs.begin(); it != pairs.end(); ++it)
        out << it.key() + QLatin1Char('=') + it.value();
    return out.join(separator);
}

QString statusText(QWidget *window)
{
    auto *bar = window->findChild<QStatusBar *>(QStringLiteral("StatusBar1"));
    // Both widgets are found by object name; if either is missing the result is empty text, the
    // same as for an empty panel.
    auto *panel = bar ? bar->findChild<QLabel *>(QStringLiteral("Panel1")) : nullptr;
    return panel ? panel->text() : QString();
}

void writeText(const QString &path, const QString &text)
{
    // Missing parent folders are made first, since opening a file for writing does not create
    // them.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text.toUtf8());
}

QString readText(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// The checks are Qt Test macros, which need a void function and on failure return from this
// function only; the caller carries on.
void makeUnusableDatabase(const QString &path, const QString &kind, const QString &password)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("damaged")) {
        qint64 offset = 0;
        {
            auto db = Connection::openDatabase(path, false, true, QStringLiteral(";PWD=") + quoteConnectionValue(password) + QLatin1Char(';'));
            const qint64 pageSize = db->queryNative(QStringLiteral("PRAGMA page_size")).field(0).toLongLong();
            const qint64 page = db->queryNative(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Timers'")).field(0).toLongLong();
            // Page 1 holds the file header and the schema, so the damaged page must be a later one
            // for the database still to open.
            QVERIFY(pageSize >= 512 && page > 1);
            // SQLite counts pages from 1: with 4096-byte pages and root page 5 the offset is 4 *
            // 4096 + 2048 = 18432, the middle of that page.
            offset = (page - 1) * pageSize + pageSize / 2;
        }
        // The inner block has dropped its connection by now; the shared ones are released too,
        // before the file is changed underneath them.
        Connection::releaseSharedConnections();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(offset));
        QByteArray bytes = file.read(16);
        // Inverting every bit changes each byte whatever it held, which a fixed pattern could not
        // promise.
        for (char &c : bytes)
            c = char(~c);
        // Reading moved the position on by 16, so it is set back to overwrite the same bytes.
        QVERIFY(file.seek(offset));
        QCOMPARE(file.write(bytes), qint64(16));
    } else if (kind == QLatin1String("empty") || kind == QLatin1String("one byte")) {
        writeText(path, kind == QLatin1String("empty") ? QString() : QStringLiteral("x"));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == QLatin1String("named pipe")) {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (kind == QLatin1String("link to a device")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else {
        QFAIL(qPrintable(QStringLiteral("no such kind of unusable database: ") + kind));
    }
}

QByteArray snapshotOf(const QString &path)
{
    const QFileInfo info(path);
    // Links are tested first because the later checks follow them: a link to a folder would count
    // as a folder, and a broken link as nothing.
    if (info.isSymLink())
        return "link to " + QFile::encodeName(info.symLinkTarget());
    if (info.isDir())
        return "folder";
    if (!info.exists())
        return "nothing";
    // Must come before the open: opening a pipe for reading can wait for a writer, and a device
    // such as /dev/zero has no end.
    if (!info.isFile())
        return "not a regular file";
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
}

bool endsProgram(const std::function<void()> &body)
{
    try {
        body();
    } catch (const ProgramEnded &) {
        // Only ProgramEnded counts as an ending; other exceptions pass through to the test.
        return true;
    }
    return false;
}

QString ServerDatabase::serverConnectString() { return qEnvironmentVariable("KELVANE_TEST_MARIADB"); }

ServerDatabase::ServerDatabase(bool withCatalogue)
{
    const QString server = serverConnectString();
    // Without a server both strings stay empty, which makes available() false and leaves the
    // destructor nothing to drop.
    if (server.isEmpty())
        return;
    // The random number is padded to eight hex digits, so 255 gives "kelvane_t000000ff".
    m_name = QStringLiteral("kelvane_t%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    {
        auto admin = OpenServerDatabase(server);
        admin->executeNative(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_bin").arg(m_name));
    }
    static const QRegularExpression database(QStringLiteral("(^|;)\\s*DATABASE\\s*=[^;]*"), QRegularExpression::CaseInsensitiveOption);
    // Swaps only the database entry and keeps the separator before it: "UID=u;Database=old;PORT=1"
    // becomes "UID=u;DATABASE=kelvane_t000000ff;PORT=1". The server string must have such an
    // entry, as none is added.
    m_connect = QString(server).replace(database, QStringLiteral("\\1DATABASE=") + m_name);
    if (withCatalogue) {
        auto db = open();
        CreateServerCatalogue(*db, QStringLiteral(KV_DATA_DIR));
    }
}

ServerDatabase::~ServerDatabase()
{
    if (m_name.isEmpty())
        return;
    // An exception that left a destructor would end the whole test program.
    try {
        OpenServerDatabase(serverConnectString())->executeNative(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_name));
    } catch (const AppError &) {
        // The server is gone (a test stopped it): nothing left to drop from here.
    }
}

std::shared_ptr<Connection> ServerDatabase::open() const { return OpenServerDatabase(m_connect); }

}  // namespace kv::test
