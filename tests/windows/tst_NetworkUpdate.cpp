// The network update: the copy list handed to the update program beside the
// program, or the network installation, found from the network folder.
#include "windows/NetworkUpdate.h"

#include "core/ProgramValues.h"
#include "core/WorkingConnection.h"
#include "platform/RegistryStore.h"
#include "support/PackageSupport.h"
#include "support/TestSupport.h"
#include "windows/UpdateCheck.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace kv;
using namespace kv::test;

namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("x");
}

// Runs the update; true when it ended the program.
bool updateEndsProgram(bool majorUpdate)
{
    return endsProgram([=] { UpdateApplication(majorUpdate); });
}

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// A network folder whose files are named, with their SHA-256 and `version`, in
// a list signed with `key`; the program trusts that key.
void writeSignedFolder(const QString &folder, const SigningKey &key, const QList<std::pair<QString, QByteArray>> &files,
                       const QByteArray &version = "1.10.0000")
{
    QByteArray list = "version " + version + "\n";
    for (const auto &[name, bytes] : files) {
        write(folder + QLatin1Char('/') + name, bytes);
        list += QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + "  " + name.toUtf8() + "\n";
    }
    write(folder + QStringLiteral("/Kelvane.files"), list);
    write(folder + QStringLiteral("/Kelvane.files.sig"), key.sign(list));
    setUpdatePublicKey(key.publicKey());
    app().program.ProgramVersion = QStringLiteral("1.00.0000");
}

const QString Closing = QStringLiteral("Contact Information Services if Kelvane fails to start properly\nKelvane is terminating");

}  // namespace

class tst_NetworkUpdate : public QObject
{
    Q_OBJECT

private slots:
    void copyList()
    {
        QTemporaryDir network;
        for (const char *name : {"Kelvane", "Kelvane.cfg", "HelpFiles/Index.html", "a b.txt"})
            touch(network.filePath(QLatin1String(name)));
        const QString from = network.path() + QLatin1Char('/');
        QCOMPARE(NetworkUpdateList(network.path(), QStringLiteral("/opt/kelvane"), QStringLiteral("Kelvane")),
                 (QStringList{from + "Kelvane, /opt/kelvane/Kelvane", from + "Kelvane.cfg, /opt/kelvane/Kelvane.cfg",
                              from + "a b.txt, /opt/kelvane/a b.txt"}));
    }

    // A newer revision with the update program beside this one: the files the
    // signed list names are checked and put in Updates/Network/, the list is
    // written, the update program started and the program ends. The update
    // program copies them into place; a file planted beside them never.
    void handsOverToTheUpdateProgram()
    {
        ProgramFolder folder;
        QTemporaryDir network;
        SigningKey maker;
        writeSignedFolder(network.path(), maker, {{"Kelvane", "new program"}, {"Kelvane.cfg", "x"}});
        QFile::setPermissions(network.filePath(QStringLiteral("Kelvane")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        write(network.filePath(QStringLiteral("planted.sh")), "#!/bin/sh\n");
        touch(folder.file(QStringLiteral("UpdApp")));
        app().settings.NetworkFolder = network.path();

        QVERIFY(updateEndsProgram(false));

        QCOMPARE(folder.dialogs().shown.size(), 1);
        QCOMPARE(folder.dialogs().shown[0].text, QStringLiteral("Kelvane will be updated to the current version automatically.\n"
                                                                "Re-run the application to use the new program version.\n\n")
                                                     + Closing);
        QCOMPARE(folder.dialogs().shown[0].icon(), Msg::Information);
        const QString from = folder.file(QStringLiteral("Updates/Network/"));
        QCOMPARE(readText(folder.file(QStringLiteral("Kelvane.dat"))),
                 from + "Kelvane, " + folder.file("Kelvane") + "\n" + from + "Kelvane.cfg, " + folder.file("Kelvane.cfg") + "\n");
        QCOMPARE(folder.shell().programs, QStringList{folder.file(QStringLiteral("UpdApp")) + QLatin1Char(' ')});
        QCOMPARE(folder.endings, QList<int>{0});

        // Changing the network folder now changes nothing: the checked bytes were kept.
        write(network.filePath(QStringLiteral("Kelvane")), "swapped after the check");
        QFile::remove(folder.file(QStringLiteral("UpdApp")));
        QVERIFY(QFile::copy(QStringLiteral(KV_BUILD_DIR "/UpdApp"), folder.file(QStringLiteral("UpdApp"))));
        QCOMPARE(QProcess::execute(folder.file(QStringLiteral("UpdApp")), {}), 0);
        QCOMPARE(readText(folder.file(QStringLiteral("Kelvane"))), QStringLiteral("new program"));
        QVERIFY(QFileInfo(folder.file(QStringLiteral("Kelvane"))).isExecutable());
        QCOMPARE(readText(folder.file(QStringLiteral("Kelvane.cfg"))), QStringLiteral("x"));
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("planted.sh"))));

        // A copy list naming a file outside Updates/Network/ is refused by the update program.
        write(folder.file(QStringLiteral("Kelvane.dat")), (network.filePath(QStringLiteral("planted.sh")) + ", " + folder.file("planted.sh") + "\n").toUtf8());
        QCOMPARE(QProcess::execute(folder.file(QStringLiteral("UpdApp")), {}), 1);
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("planted.sh"))));
    }

    // Whatever is wrong, nothing is handed to the update program: the log says
    // why and the installation path follows (here: none, so a full installation
    // must be done manually).
    void refusedNetworkUpdates_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("logged");
        QTest::newRow("no signed list") << "no list" << "Network update refused, the folder has no signed file list (Kelvane.files and Kelvane.files.sig)";
        QTest::newRow("signed with another key") << "other key" << "Network update refused, the signature does not match the file list";
        QTest::newRow("a file changed after signing") << "changed" << "Network update refused, 'Kelvane' differs from the signed file list";
        QTest::newRow("an old signed list") << "old" << "Network update refused, the file list's version '1.00.0000' is not newer";
        QTest::newRow("no key in this build") << "no key" << "Network update refused, this build has no update key";
        QTest::newRow("a host name as the folder") << "host name" << "Network update: no network folder";
        QTest::newRow("a list without the program") << "no program" << "Network update refused, the file list does not name Kelvane";
        QTest::newRow("a named pipe as the list") << "pipe" << "Network update refused, the folder has no signed file list";
    }

    void refusedNetworkUpdates()
    {
        QFETCH(QString, fault);
        QFETCH(QString, logged);
        ProgramFolder folder;
        QTemporaryDir network;
        SigningKey maker;
        writeSignedFolder(network.path(), maker, {{fault == QLatin1String("no program") ? "Other" : "Kelvane", "new program"}},
                          fault == QLatin1String("old") ? "1.00.0000" : "1.10.0000");
        touch(network.filePath(QStringLiteral("Kelvane")));
        // An installer planted beside the files: never run for a refused update.
        touch(network.filePath(QStringLiteral("Setup/setup")));
        if (fault == QLatin1String("no list"))
            QFile::remove(network.filePath(QStringLiteral("Kelvane.files.sig")));
        else if (fault == QLatin1String("other key"))
            setUpdatePublicKey(SigningKey().publicKey());
        else if (fault == QLatin1String("changed"))
            write(network.filePath(QStringLiteral("Kelvane")), "planted program");
        else if (fault == QLatin1String("no key"))
            setUpdatePublicKey({});
        else if (fault == QLatin1String("pipe")) {
            QFile::remove(network.filePath(QStringLiteral("Kelvane.files")));
            QVERIFY(mkfifo(QFile::encodeName(network.filePath(QStringLiteral("Kelvane.files"))).constData(), 0600) == 0);
        }
        touch(folder.file(QStringLiteral("UpdApp")));
        app().settings.NetworkFolder = network.path();
        // What the settings keep for a server database: its host name. A folder of
        // that name in the working folder is never taken.
        const QString working = QDir::currentPath();
        if (fault == QLatin1String("host name")) {
            app().settings.NetworkFolder = QStringLiteral("localhost");
            QDir::setCurrent(network.path());
            writeSignedFolder(network.filePath(QStringLiteral("localhost")), maker, {{"Kelvane", "planted program"}});
        }

        const bool ended = updateEndsProgram(false);
        QDir::setCurrent(working);
        setUpdatePublicKey({});

        QVERIFY(!ended);
        QVERIFY(folder.shell().programs.isEmpty());
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("Kelvane.dat"))));
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("Updates/Network/Kelvane"))));
        const QString log = readText(folder.file(QStringLiteral("Kelvane.log")));
        QVERIFY2(log.contains(logged), qPrintable(log));
        QVERIFY(folder.dialogs().shown.last().text.endsWith(QLatin1String("A full installation must be done manually.")));
    }

    // Without the update program, or for a major update, the installation of
    // the network folder is offered; without it the user is told.
    void installation_data()
    {
        QTest::addColumn<bool>("major");
        QTest::addColumn<QString>("setup");   // relative to the network folder; empty: none
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ends");
        QTest::newRow("no update program, setup taken") << false << "Setup/Disk1/setup" << Msg::AnswerYes << true;
        QTest::newRow("major update, setup taken") << true << "Setup/setup" << Msg::AnswerYes << true;
        QTest::newRow("setup declined") << true << "Setup/setup" << Msg::AnswerNo << false;
        QTest::newRow("no setup") << true << "" << 0 << false;
    }

    void installation()
    {
        QFETCH(bool, major);
        QFETCH(QString, setup);
        QFETCH(int, answer);
        QFETCH(bool, ends);
        ProgramFolder folder;
        QTemporaryDir network;
        touch(network.filePath(QStringLiteral("Kelvane")));
        if (major)
            touch(folder.file(QStringLiteral("UpdApp")));  // not used for a major update
        if (!setup.isEmpty())
            touch(network.filePath(setup));
        // The network folder from the user's setting.
        SaveSetting(QStringLiteral("Kelvane"), QStringLiteral("Directories"), QStringLiteral("NDir"), network.path());
        folder.dialogs().answers = {answer};

        QCOMPARE(updateEndsProgram(major), ends);

        const QString from = network.path() + QLatin1Char('/');
        QCOMPARE(folder.dialogs().shown.size(), 1);
        const MessageRequest &shown = folder.dialogs().shown[0];
        if (setup.isEmpty()) {
            QCOMPARE(shown.text, QStringLiteral("Unable to locate the Setup Installation file at '") + from
                                     + QStringLiteral("Setup/setup'.\nA full installation must be done manually."));
            QCOMPARE(shown.icon(), Msg::Information);
        } else {
            QCOMPARE(shown.text, QStringLiteral("Respond 'YES' to run Install Shield to re-install the application for you.\n-or-\n"
                                                "Respond 'NO' to skip the installation process\n\n"
                                                "You may re-run Kelvane after the new installation is complete.\n\n")
                                     + Closing);
            QCOMPARE(shown.style, Msg::YesNo);
        }
        QCOMPARE(folder.shell().programs, ends ? QStringList{from + setup + QLatin1Char(' ')} : QStringList{});
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("Kelvane.dat"))));
    }

    // Without the setting and the user's folder, the folder the shared
    // database names is used; start-up installs the update.
    void folderFromTheSharedDatabase()
    {
        ProgramFolder folder;
        QTemporaryDir network;
        SigningKey maker;
        touch(folder.file(QStringLiteral("UpdApp")));
        app().settings.UpdateFolder = network.path();
        folder.startToMainMenu();
        writeSignedFolder(network.path(), maker, {{"Kelvane", "new program"}});
        QVERIFY(app().installed.applicationUpdater);

        endsProgram([] { app().installed.applicationUpdater->UpdateApplication(false); });
        setUpdatePublicKey({});
        QVERIFY(readText(folder.file(QStringLiteral("Kelvane.dat"))).startsWith(folder.file(QStringLiteral("Updates/Network/Kelvane, "))));
    }
};

QTEST_MAIN(tst_NetworkUpdate)
#include "tst_NetworkUpdate.moc"
