// The network update: the copy list handed to the update program beside the
// program, or the network installation, found from the network folder.
#include "windows/NetworkUpdate.h"

#include "core/ProgramValues.h"
#include "core/WorkingConnection.h"
#include "platform/RegistryStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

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

    // A newer revision with the update program beside this one: the list is
    // written, the update program started and the program ends.
    void handsOverToTheUpdateProgram()
    {
        ProgramFolder folder;
        QTemporaryDir network;
        touch(network.filePath(QStringLiteral("Kelvane")));
        touch(network.filePath(QStringLiteral("Kelvane.cfg")));
        touch(folder.file(QStringLiteral("UpdApp")));
        app().settings.NetworkFolder = network.path();

        QVERIFY(updateEndsProgram(false));

        QCOMPARE(folder.dialogs().shown.size(), 1);
        QCOMPARE(folder.dialogs().shown[0].text, QStringLiteral("Kelvane will be updated to the current version automatically.\n"
                                                                "Re-run the application to use the new program version.\n\n")
                                                     + Closing);
        QCOMPARE(folder.dialogs().shown[0].icon(), Msg::Information);
        const QString from = network.path() + QLatin1Char('/');
        QCOMPARE(readText(folder.file(QStringLiteral("Kelvane.dat"))),
                 from + "Kelvane, " + folder.file("Kelvane") + "\n" + from + "Kelvane.cfg, " + folder.file("Kelvane.cfg") + "\n");
        QCOMPARE(folder.shell().programs, QStringList{folder.file(QStringLiteral("UpdApp")) + QLatin1Char(' ')});
        QCOMPARE(folder.endings, QList<int>{0});

        // The update program beside the program copies the listed files into place.
        QFile newProgram(from + "Kelvane");
        newProgram.open(QIODevice::WriteOnly);
        newProgram.write("new program");
        newProgram.close();
        newProgram.setPermissions(newProgram.permissions() | QFile::ExeOwner);
        QFile::remove(folder.file(QStringLiteral("UpdApp")));
        QVERIFY(QFile::copy(QStringLiteral(KV_BUILD_DIR "/UpdApp"), folder.file(QStringLiteral("UpdApp"))));
        QCOMPARE(QProcess::execute(folder.file(QStringLiteral("UpdApp")), {}), 0);
        QCOMPARE(readText(folder.file(QStringLiteral("Kelvane"))), QStringLiteral("new program"));
        QVERIFY(QFileInfo(folder.file(QStringLiteral("Kelvane"))).isExecutable());
        QCOMPARE(readText(folder.file(QStringLiteral("Kelvane.cfg"))), QStringLiteral("x"));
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
        touch(network.filePath(QStringLiteral("Kelvane")));
        touch(folder.file(QStringLiteral("UpdApp")));
        app().settings.UpdateFolder = network.path();
        folder.startToMainMenu();
        QVERIFY(app().installed.applicationUpdater);

        endsProgram([] { app().installed.applicationUpdater->UpdateApplication(false); });
        QVERIFY(readText(folder.file(QStringLiteral("Kelvane.dat"))).startsWith(network.path() + QStringLiteral("/Kelvane, ")));
    }
};

QTEST_MAIN(tst_NetworkUpdate)
#include "tst_NetworkUpdate.moc"
