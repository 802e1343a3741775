// Test support: scripted seams (messages, shell, ending, clock) and a temporary
// program folder holding a fresh control database built from data/.
#pragma once

#include "core/ProgramValues.h"
#include "platform/Dialogs.h"
#include "platform/Mail.h"
#include "platform/Shell.h"
#include "platform/Termination.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace kv {
class MainMenu;
}

namespace kv::test {

// Message boxes answered from a script; every message is recorded.
class ScriptedDialogs : public DialogSeam
{
public:
    QList<MessageRequest> shown;
    QList<int> answers;        // taken in order; when empty, `otherwise` answers
    int otherwise = Msg::AnswerOk;
    QStringList fileNames;     // answers to file dialogs, in order; empty text is Cancel
    QList<FileDialogRequest> fileRequests;  // every file dialog asked for
    QList<TextFileRequest> textFiles;       // every text file shown

    int message(const MessageRequest &request) override;
    QString fileName(const FileDialogRequest &request) override;
    void textFile(const TextFileRequest &request) override { textFiles << request; }
};

// Documents and programs are recorded, never opened.
class ScriptedShell : public ShellSeam
{
public:
    QStringList documents;
    QStringList programs;
    bool succeed = true;

    bool openDocument(const QString &pathOrUrl) override;
    bool startDetached(const QString &program, const QStringList &arguments) override;
    qint64 startCommand(const QString &commandLine) override;
};

// Mail is recorded as the command line that would open it, never sent.
class ScriptedMail : public MailSeam
{
public:
    QList<QStringList> commands;
    bool succeed = true;

    bool compose(const MailMessage &message) override;
};

// A temporary program folder: Kelvane.cfg built from data/, fresh program-wide
// values, scripted seams, a private registry, and endings recorded instead of
// ending the test.
class ProgramFolder
{
public:
    // withDatabase false leaves the folder without a control database.
    explicit ProgramFolder(bool withDatabase = true);
    ~ProgramFolder();

    QString path() const;                     // "/"-terminated
    QString file(const QString &name) const;  // path() + name
    // The component pictures beside the program, as the build puts them.
    void copyPictures() const;
    QString databaseFile() const { return file(QStringLiteral("Kelvane.cfg")); }
    QString password() const;

    ScriptedDialogs &dialogs() { return *m_dialogs; }
    ScriptedShell &shell() { return *m_shell; }
    ScriptedMail &mail() { return *m_mail; }
    QList<int> endings;  // exit codes of every program ending

    // The Jet connection string of a file in this folder.
    QString connectString(const QString &fileName = QStringLiteral("Kelvane.cfg")) const;
    // Opens a connection on the folder's control database.
    std::shared_ptr<Connection> open() const;

    // Opens the control database and the working connection and shows the main
    // menu, as start-up does.
    MainMenu *startToMainMenu();

private:
    QTemporaryDir m_dir;
    ScriptedDialogs *m_dialogs;
    ScriptedShell *m_shell;
    ScriptedMail *m_mail;
};

// A database of its own on the test MariaDB server named by the environment
// value KELVANE_TEST_MARIADB (an ODBC connection string; scripts/test.sh sets
// it), dropped again at the end. Without the value it is not available and
// tests skip (KV_REQUIRE_MARIADB).
class ServerDatabase
{
public:
    // withCatalogue builds the catalogue of data/ in it.
    explicit ServerDatabase(bool withCatalogue = true);
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase &) = delete;
    ServerDatabase &operator=(const ServerDatabase &) = delete;

    static QString serverConnectString();
    bool available() const { return !m_connect.isEmpty(); }
    QString name() const { return m_name; }
    QString connectString() const { return m_connect; }
    std::shared_ptr<Connection> open() const;

private:
    QString m_name;
    QString m_connect;
};

#define KV_REQUIRE_MARIADB()                                                                                                 \
    do {                                                                                                                    \
        if (kv::test::ServerDatabase::serverConnectString().isEmpty())                                                      \
            QSKIP("No MariaDB server for the tests: KELVANE_TEST_MARIADB is not set (scripts/test.sh starts one)");        \
    } while (false)

// The text of panel 1 of a window's status bar.
QString statusText(QWidget *window);

// "KEY=value" for each pair, in key order, joined by `separator`.
QString pairsText(const QMap<QString, QString> &pairs, QChar separator);

// Writes text to a file (UTF-8), creating or replacing it.
void writeText(const QString &path, const QString &text);
QString readText(const QString &path);

// Puts something no database can be read from at `path`: "empty", "one byte",
// "damaged" (the database already at `path`, opened with `password`, with the
// middle of its Timers table's first page overwritten, as a fault of the disk
// would: the file opens, and only reading that table meets the damage),
// "folder", "named pipe" or "link to a device" (/dev/zero). Every kind but
// "damaged" needs `path` free.
void makeUnusableDatabase(const QString &path, const QString &kind, const QString &password = {});

// What is at `path`, to compare before and after: a regular file's bytes, or
// the kind of anything else (a link with its target). Never waits on a pipe.
QByteArray snapshotOf(const QString &path);

// Runs `body`; true when it ended the program (a recorded ending).
bool endsProgram(const std::function<void()> &body);

}  // namespace kv::test
