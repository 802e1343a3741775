// The registry store, file look-ups and the update folder.
#include "core/RunLog.h"
#include "core/Utilities.h"
#include "platform/Files.h"
#include "platform/RegistryStore.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace kv;
using namespace kv::test;

// Qt Test runs each private slot as a test of its own. Each slot first builds its own
// ProgramFolder and takes its file paths from it, then calls the functions under test and checks
// both the result and what became of the argument passed in. Failure is checked as closely as
// success: arguments start with a recognisable value so that a cleared one can be told from an
// untouched one. The class is declared in a source file, so the moc output has to be included at
// the end.
class tst_Utilities : public QObject
{
    Q_OBJECT

private slots:
    void registryValues()
    {
        // The string starts as "stale" because a failed read must empty it, not leave the caller's
        // old text.
        ProgramFolder folder;
        const QString key = QStringLiteral("Software\\Kelvane\\Options");
        QString value = QStringLiteral("stale");
        QVERIFY(!GetRegValue(RegRoot::CurrentUser, key, QStringLiteral("Missing"), value));
        QVERIFY(value.isEmpty());

        // A number comes back as text: 10 is written as a DWord and read as "10".
        QVariant number = 10;
        QVERIFY(SetRegValue(RegRoot::CurrentUser, key, QStringLiteral("Key Press Time"), number, RegType::DWord));
        QVERIFY(GetRegValue(RegRoot::CurrentUser, key, QStringLiteral("Key Press Time"), value));
        QCOMPARE(value, QStringLiteral("10"));

        QVariant text = QStringLiteral("%KELVANE_TEST_HOME%/x");
        // The variable must be set before the value is read back, since "%KELVANE_TEST_HOME%/x" is
        // expected as "/home/k/x".
        qputenv("KELVANE_TEST_HOME", "/home/k");
        QVERIFY(SetRegValue(RegRoot::CurrentUser, key, QStringLiteral("Folder"), text, RegType::ExpandString));
        QVERIFY(GetRegValue(RegRoot::CurrentUser, key, QStringLiteral("Folder"), value));
        QCOMPARE(value, QStringLiteral("/home/k/x"));
    }

    void machineRootTheUserCannotWrite()
    {
        ProgramFolder folder;
        // The machine store lies where no file can be created.
        writeText(folder.file(QStringLiteral("plain-file")), QStringLiteral("x"));
        // The path uses a regular file as if it were a directory, so opening it fails even for a
        // user whom permission bits would not stop.
        setRegistryFile(RegRoot::LocalMachine, folder.file(QStringLiteral("plain-file/registry.ini")));
        QVariant value = 250;
        QVERIFY(!SetRegValue(RegRoot::LocalMachine, QStringLiteral("Software\\Kelvane"), QStringLiteral("Key Press Time"), value, RegType::DWord));
        // SetRegValue changes its argument: after a failed write the 250 is gone and the variant
        // holds an empty string.
        QCOMPARE(value, QVariant(QString()));
        QString read = QStringLiteral("stale");
        QVERIFY(!GetRegValue(RegRoot::LocalMachine, QStringLiteral("Software\\Kelvane"), QStringLiteral("Key Press Time"), read));
        QVERIFY(read.isEmpty());
    }

    // The store is written by replacing its file: a symbolic link in its place
    // is refused (the file it points to would be replaced), and the program goes on.
    void linkInPlaceOfTheStoreIsNotWritten()
    {
        ProgramFolder folder;
        const QString other = folder.file(QStringLiteral("other.ini"));
        writeText(other, QStringLiteral("[Kept]\nvalue=1\n"));
        QVERIFY(QFile::link(other, registryFile(RegRoot::CurrentUser)));
        // The expectation must be set before the call that warns, and it covers one message, so it
        // is repeated for SaveSetting below.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is a symbolic link")));
        QVariant value = 250;
        QVERIFY(!SetRegValue(RegRoot::CurrentUser, QStringLiteral("Software\\Kelvane"), QStringLiteral("Key Press Time"), value, RegType::DWord));
        QCOMPARE(value, QVariant(QString()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is a symbolic link")));
        long number = 0;
        QString text;
        // SetRegValue reports the refusal by returning false, SaveSetting by throwing. If nothing
        // is thrown, text stays empty and the check on it fails.
        try {
            SaveSetting(QStringLiteral("Kelvane"), QStringLiteral("Directories"), QStringLiteral("ADIR"), QStringLiteral("/data/"));
        } catch (const AppError &e) {
            number = e.number();
            text = e.description();
        }
        QCOMPARE(number, long(err::InvalidCall));
        QVERIFY2(text.contains(registryFile(RegRoot::CurrentUser)) && text.contains(QStringLiteral("symbolic link")), qPrintable(text));
        // Both sides must survive: the target keeps its content and the link still points to it.
        QCOMPARE(readText(other), QStringLiteral("[Kept]\nvalue=1\n"));
        QCOMPARE(QFileInfo(registryFile(RegRoot::CurrentUser)).symLinkTarget(), other);
    }

    void findFiles()
    {
        ProgramFolder folder(false);
        writeText(folder.file(QStringLiteral("release.pdf")), QStringLiteral("%PDF"));
        // The look-up ignores case and returns the name as it is on disk.
        QCOMPARE(FindFile(folder.path(), QStringLiteral("RELEASE.PDF")), folder.file(QStringLiteral("release.pdf")));
        QVERIFY(FileExists(folder.path(), QStringLiteral("Release.Pdf")));
        QVERIFY(FileExists(folder.file(QStringLiteral("RELEASE.PDF"))));
        QVERIFY(!FileExists(folder.path(), QStringLiteral("Kelvane.PDF")));
        // Without a match the result is the folder joined with the name as asked, so a non-empty
        // path does not prove that the file exists.
        QCOMPARE(FindFile(folder.path(), QStringLiteral("Kelvane.PDF")), folder.file(QStringLiteral("Kelvane.PDF")));
    }

    void updateFolder()
    {
        ProgramFolder folder(false);
        // A path that is already given is left as it is, and no folder is created for it.
        QString given = QStringLiteral("/no/such/updates/");
        CheckUpdateFolder(given);
        QCOMPARE(given, QStringLiteral("/no/such/updates/"));
        QVERIFY(!QFileInfo::exists(given));

        // An empty string is filled in with the default folder, including the trailing slash, and
        // that folder is created.
        QString empty;
        CheckUpdateFolder(empty);
        QCOMPARE(empty, folder.file(QStringLiteral("Updates/")));
        QVERIFY(QFileInfo(empty).isDir());
        // The second call finds the folder in place, so two calls leave one creation line in the
        // log.
        QString again;
        CheckUpdateFolder(again);
        closeRunLog();
        const QString log = readText(folder.file(QStringLiteral("Kelvane.log")));
        QCOMPARE(log.count(QStringLiteral("Creating Update Folder: ") + empty), 1);
    }
};

QTEST_GUILESS_MAIN(tst_Utilities)
#include "tst_Utilities.moc"
