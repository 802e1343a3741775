// The About window: its texts, the licence button, the system information
// program and the "&About Program" entries that open it.
#include "windows/frmAbout.h"

#include "BuildSettings.h"
#include "app/MainMenu.h"
#include "core/ProgramValues.h"
#include "windows/frmOhms.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

// The window has no parent and goes away by itself once closed, so the returned pointer must not
// be used after a test has closed the window and the deferred deletes have run.
frmAbout *openAbout()
{
    auto *window = new frmAbout;
    window->show();
    return window;
}

// Searches the list of loaded windows instead of keeping a pointer, so a test can ask whether the
// window is gone without touching a deleted object. Gives the first About window in the list, or
// null when there is none.
frmAbout *findAbout()
{
    for (FormWindow *window : FormWindow::loadedWindows())
        if (auto *about = qobject_cast<frmAbout *>(window))
            return about;
    return nullptr;
}

// The name must belong to a QPlainTextEdit inside the window: findChild gives null for an unknown
// name or another widget type, and the result is used at once.
QString boxText(QWidget *window, const char *name)
{
    return window->findChild<QPlainTextEdit *>(QLatin1String(name))->toPlainText();
}

QPushButton *button(QWidget *window, const char *name)
{
    return window->findChild<QPushButton *>(QLatin1String(name));
}

// An executable file in a folder, found on a search path as a program is.
void writeProgram(const QString &path)
{
    writeText(path, QStringLiteral("#!/bin/sh\n"));
    // The owner's execute right is added to the rights the new file already has. A search for
    // executables would pass over a plain text file.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

}  // namespace

// Each slot ending in _data fills the table for the slot of the same name, which runs once per
// row. The names and types given to QFETCH must match the columns. Tests that open a window first
// make a ProgramFolder, so the files and settings they need are in place before the window loads.
class tst_frmAbout : public QObject
{
    Q_OBJECT

private slots:
    void aboutText_data()
    {
        QTest::addColumn<QString>("databaseVersion");
        QTest::addColumn<QString>("databasePath");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Access file as it is written")
            << "2.3.7" << "c:\\data\\x.mdb"
            << "Kelvane - Kelvane Circuit Desk\nVersion 1.02.0000 (03/04/2026)\nDatabase version: 2.3.7\nDatabase location:     c:\\data\\x.mdb";
        QTest::newRow("catalogue beside the program")
            << "1.0" << "/opt/kelvane/Kelvane.cfg"
            << "Kelvane - Kelvane Circuit Desk\nVersion 1.02.0000 (03/04/2026)\nDatabase version: 1.0\nDatabase location:     /opt/kelvane/Kelvane.cfg";
        // Empty facts do not drop a line: both labels stay, with their trailing blanks, so the
        // text has four lines in every row.
        QTest::newRow("no database version")
            << "" << ""
            << "Kelvane - Kelvane Circuit Desk\nVersion 1.02.0000 (03/04/2026)\nDatabase version: \nDatabase location:     ";
    }

    void aboutText()
    {
        QFETCH(QString, databaseVersion);
        QFETCH(QString, databasePath);
        QFETCH(QString, expected);
        // The members are filled by position and are all strings, so a swapped pair would still
        // compile. Version and date are fixed here, which keeps the expected text independent of
        // the build and of the day.
        const AboutFacts facts{QStringLiteral("Kelvane"), QStringLiteral("Kelvane Circuit Desk"), QStringLiteral("1.02.0000"),
                               QStringLiteral("03/04/2026"), databaseVersion, databasePath};
        QCOMPARE(AboutText(facts), expected);
    }

    void copyrightText_data()
    {
        QTest::addColumn<QString>("copyright");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("shortName");
        QTest::newRow("three company parts leave two empty lines")
            << "Copyright (c) 2026 Kelvane Instruments; All rights reserved" << "Kelvane Instruments; Circuit design tools; support@example.com"
            << "Copyright (c) 2026 Kelvane Instruments\nAll rights reserved\n\nKelvane Instruments\nCircuit design tools\nsupport@example.com\n\n\n"
            << "Kelvane";
        QTest::newRow("five parts fill the box")
            << "Copyright (c) 2026 Acme" << "Acme Ltd; 1 High Street; Newtown; NT1 2AB; +44 1234 567890"
            << "Copyright (c) 2026 Acme\n\nAcme Ltd\n1 High Street\nNewtown\nNT1 2AB\n+44 1234 567890\n" << "Acme";
        // The sixth company part has no line and is dropped. The short name is the company text up
        // to its first blank, taken before any splitting, so "One; Two" gives "One;" with the
        // semicolon while "Acme Ltd" gives "Acme".
        QTest::newRow("a sixth part is left out")
            << "(c) A; B; C" << "One; Two; Three; Four; Five; Six"
            << "(c) A\nB\nC\n\nOne\nTwo\nThree\nFour\nFive\n" << "One;";
        QTest::newRow("a ';' without a blank stays") << "(c) 2026;Kelvane" << "Kelvane" << "(c) 2026;Kelvane\n\nKelvane\n\n\n\n\n" << "Kelvane";
        QTest::newRow("empty texts") << "" << "" << "\n\n\n\n\n\n\n" << "";
    }

    void copyrightText()
    {
        QFETCH(QString, copyright);
        QFETCH(QString, company);
        QFETCH(QString, expected);
        QFETCH(QString, shortName);
        // AboutCopyrightText also sets CompanyShortName in the shared program values. Starting
        // from fresh values stops a name left by the previous row from satisfying the check below.
        app() = Globals{};
        QCOMPARE(AboutCopyrightText(copyright, company), expected);
        QCOMPARE(app().program.CompanyShortName, shortName);
    }

    // The window shows the build's texts, the program file's date and the database in use.
    void windowShowsTheProgramAndDatabase()
    {
        ProgramFolder folder;
        writeText(folder.file(QStringLiteral("Kelvane")), QStringLiteral("program"));
        // The database values must be set before the window opens, because the load copies them
        // into the text box.
        app().db.DatabaseVersion = QStringLiteral("2.3.7");
        app().db.DatabasePath = folder.databaseFile();
        frmAbout *window = openAbout();
        QCOMPARE(window->objectName(), QStringLiteral("frmAbout"));
        QCOMPARE(window->windowTitle(), QStringLiteral("About Kelvane Circuit Desk"));
        // Read from the file just written, so the expected date is right on whatever day the test
        // runs.
        const QString date = QFileInfo(folder.file(QStringLiteral("Kelvane"))).lastModified().toString(QStringLiteral("MM/dd/yyyy"));
        const QStringList lines = boxText(window, "txtAbout").split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("Kelvane - Kelvane Circuit Desk"));
        // The minor number is padded to two digits and the revision to four: 1, 2 and 0 become
        // "1.02.0000".
        QCOMPARE(lines[1], QStringLiteral("Version %1.%2.%3 (%4)")
                               .arg(build::VersionMajor)
                               .arg(build::VersionMinor, 2, 10, QLatin1Char('0'))
                               .arg(build::VersionRevision, 4, 10, QLatin1Char('0'))
                               .arg(date));
        QCOMPARE(lines[2], QStringLiteral("Database version: 2.3.7"));
        QCOMPARE(lines[3], QStringLiteral("Database location:     ") + folder.databaseFile());
        // Where the program writes its files: beside it, in a folder the user may write.
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("lblFilesFolder"))->text(), QStringLiteral("Files folder: ") + folder.path());
        QVERIFY(boxText(window, "txtCopyright").startsWith(QString::fromUtf8(build::CopyrightText).replace(QStringLiteral("; "), QStringLiteral("\n"))));
        QVERIFY(!window->findChild<QLabel *>(QStringLiteral("lblWarning"))->text().isEmpty());
        // This folder holds no License.txt, so the licence button stays hidden.
        QVERIFY(!button(window, "cmdEULA")->isVisible());
        QVERIFY(button(window, "cmdSystem")->isVisible());
        QCOMPARE(button(window, "cmdOkay")->text(), QStringLiteral("O K"));
        // A picture of the window for a look, when asked for.
        if (const QString shots = qEnvironmentVariable("KV_SCREENSHOT_DIR"); !shots.isEmpty())
            window->grab().save(shots + QStringLiteral("/frmAbout-") + QLocale().name() + QStringLiteral(".png"));

        button(window, "cmdOkay")->click();
        // Closing only schedules the deletion. Sending the deferred deletes by hand carries it out
        // now, as no event loop is running between the steps of a test; from here on the window
        // pointer is stale.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!findAbout());
    }

    // Without the program file the load ends early: the caption stays, the texts stay empty.
    void missingProgramFileEndsTheLoadQuietly()
    {
        ProgramFolder folder;
        frmAbout *window = openAbout();
        QCOMPARE(window->windowTitle(), QStringLiteral("About Kelvane Circuit Desk"));
        QVERIFY(boxText(window, "txtAbout").isEmpty());
        // The missing file is not reported to the user: no message box was recorded.
        QVERIFY(folder.dialogs().shown.isEmpty());
    }

    void licenceButtonOnlyWithTheLicenceFile()
    {
        ProgramFolder folder;
        writeText(folder.file(QStringLiteral("Kelvane")), QStringLiteral("program"));
        // The licence file has to exist before the window opens for the button to be visible.
        writeText(folder.file(QStringLiteral("License.txt")), QStringLiteral("the licence"));
        frmAbout *window = openAbout();
        QVERIFY(button(window, "cmdEULA")->isVisible());
        QCOMPARE(button(window, "cmdEULA")->text(), QStringLiteral("VIEW EULA"));
        button(window, "cmdEULA")->click();
        // Shown in the program's own text window, never handed to another program.
        QCOMPARE(folder.dialogs().textFiles.size(), 1);
        QCOMPARE(folder.dialogs().textFiles[0].path, folder.file(QStringLiteral("License.txt")));
        QVERIFY(folder.shell().programs.isEmpty() && folder.shell().documents.isEmpty());
    }

    // Takes the window's own close instead of the O K button; both ways must end with the window
    // deleted and off the list.
    void closingTheWindowUnloadsIt()
    {
        ProgramFolder folder;
        frmAbout *window = openAbout();
        window->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!findAbout());
    }

    void systemInformation_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QString>("started");
        QTest::newRow("one installed") << QStringList{"hardinfo"} << true << "hardinfo";
        // The installed names are listed in the opposite order to the choice, which shows that the
        // program's own order of preference decides.
        QTest::newRow("the first known one") << QStringList{"gnome-system-monitor", "kinfocenter"} << true << "kinfocenter";
        QTest::newRow("none installed") << QStringList{} << true << "";
        // The program is found but its start fails, which must lead to the same message as finding
        // none. An empty "started" column stands for that message.
        QTest::newRow("it cannot start") << QStringList{"hardinfo2"} << false << "";
    }

    void systemInformation()
    {
        QFETCH(QStringList, installed);
        QFETCH(bool, starts);
        QFETCH(QString, started);
        ProgramFolder folder;
        const QString bin = folder.file(QStringLiteral("bin"));
        QDir().mkpath(bin);
        for (const QString &name : installed)
            writeProgram(bin + QLatin1Char('/') + name);
        const QByteArray oldPath = qgetenv("PATH");
        // The search path is cut down to the test's folder, so tools installed on the machine
        // cannot change the result.
        qputenv("PATH", bin.toLocal8Bit());
        folder.shell().succeed = starts;
        frmAbout *window = openAbout();
        button(window, "cmdSystem")->click();
        // Put back before the first check, because a failed check leaves the function at once and
        // later tests would inherit the short path.
        qputenv("PATH", oldPath);
        if (started.isEmpty()) {
            QCOMPARE(folder.dialogs().shown.size(), 1);
            QCOMPARE(folder.dialogs().shown[0].text, QStringLiteral("System Information Is Unavailable At This Time"));
            QCOMPARE(folder.dialogs().shown[0].style, Msg::Information);
            QCOMPARE(folder.dialogs().shown[0].title, QStringLiteral("Kelvane Circuit Desk"));
        } else {
            QVERIFY(folder.dialogs().shown.isEmpty());
            // Exactly one program was started, and by its full path.
            QCOMPARE(folder.shell().programs, QStringList{bin + QLatin1Char('/') + started});
        }
    }

    // From the report menu the window is modal: the call returns once it is closed.
    void modalAboutWaitsUntilClosed()
    {
        ProgramFolder folder;
        Qt::WindowModality modality = Qt::NonModal;
        // Queued before the call because ShowAbout blocks: the timer fires inside the modal
        // window's event loop, where it can look at the window and close it.
        QTimer::singleShot(0, [&] {
            frmAbout *about = findAbout();
            QVERIFY(about);
            // Copied out while the window still exists. The starting value is NonModal, so the
            // comparison below fails if this line never ran.
            modality = about->windowModality();
            button(about, "cmdOkay")->click();
        });
        ShowAbout(nullptr, true);
        QCOMPARE(modality, Qt::ApplicationModal);
        QVERIFY(!findAbout());
    }

    // "&About Program" of the main menu and of a calculator open the window, not modal.
    void aboutEntriesOpenTheWindow()
    {
        ProgramFolder folder;
        MainMenu *menu = folder.startToMainMenu();
        menu->findChild<QAction *>(QStringLiteral("mnuAbout"))->trigger();
        frmAbout *about = findAbout();
        QVERIFY(about);
        QVERIFY(about->isVisible());
        QCOMPARE(about->windowModality(), Qt::NonModal);
        // The first window must be really gone before the calculator's turn, or the last search
        // would find it and prove nothing about the second menu entry.
        about->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!findAbout());

        auto *calculator = new frmOhms;
        calculator->show();
        calculator->findChild<QAction *>(QStringLiteral("mnuAbout"))->trigger();
        QVERIFY(findAbout());
        QVERIFY(folder.dialogs().shown.isEmpty());
    }
};

QTEST_MAIN(tst_frmAbout)
#include "tst_frmAbout.moc"
