// The program's own read-only text window: the file's text, a missing file
// said in the window, the log in a fixed-pitch font, closed with Escape.
#include "forms/TextFileViewer.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QtTest>

using namespace kv;
using namespace kv::test;

// Opens the text viewer on files in a test folder and checks what it shows. The text comes back
// through viewer.text(), and the inner text box is looked up by its object name for its read-only
// state and font. A file that cannot be read must give a message in place of the text, so two of
// the tests compare that message.
class tst_TextFileViewer : public QObject
{
    Q_OBJECT

private slots:
    void showsTheFile_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("fixedPitch");
        // The dash and the umlauts make a wrong text encoding show up in the comparison.
        QTest::newRow("licence") << QStringLiteral("Licence – Ümläut terms\nSecond line\n") << false;
        QTest::newRow("log") << QStringLiteral("12/17/2026 10:00:00  Opening Control Database\n") << true;
    }

    void showsTheFile()
    {
        QFETCH(QString, written);
        QFETCH(bool, fixedPitch);
        ProgramFolder folder;
        const QString file = folder.file(QStringLiteral("shown.txt"));
        writeText(file, written);
        TextFileViewer viewer(QStringLiteral("License Agreement"), file, fixedPitch);
        QCOMPARE(viewer.windowTitle(), app().program.ProgramTitle + QStringLiteral(" - License Agreement"));
        QCOMPARE(viewer.text(), written);
        auto *text = viewer.findChild<QPlainTextEdit *>(QStringLiteral("txtFile"));
        QVERIFY(text && text->isReadOnly());
        // QFontInfo tells which font is really in use, while QFont would merely repeat what was
        // asked for.
        QCOMPARE(QFontInfo(text->font()).fixedPitch(), fixedPitch);
    }

    void missingFileIsSaidInTheWindow()
    {
        ProgramFolder folder;
        TextFileViewer viewer(QStringLiteral("Error Log"), folder.file(QStringLiteral("gone.log")), true);
        // Just the beginning is compared, since the reason after the colon may differ between
        // systems.
        QVERIFY2(viewer.text().startsWith(QStringLiteral("The file ") + folder.file(QStringLiteral("gone.log")) + QStringLiteral(" could not be read:")),
                 qPrintable(viewer.text()));
    }

    // A link planted in the log's place is not followed.
    void linkIsNotFollowed()
    {
        ProgramFolder folder;
        writeText(folder.file(QStringLiteral("secret.txt")), QStringLiteral("another file's text"));
        // The link's target exists and can be read, so following it would show its text instead of
        // the message.
        QVERIFY(QFile::link(folder.file(QStringLiteral("secret.txt")), folder.file(QStringLiteral("Kelvane.log"))));
        TextFileViewer viewer(QStringLiteral("Error Log"), folder.file(QStringLiteral("Kelvane.log")), true);
        QVERIFY2(viewer.text().endsWith(QStringLiteral("could not be read:\nit is a symbolic link")), qPrintable(viewer.text()));
    }

    void escapeCloses()
    {
        ProgramFolder folder;
        writeText(folder.file(QStringLiteral("shown.txt")), QStringLiteral("text"));
        TextFileViewer viewer(QStringLiteral("License Agreement"), folder.file(QStringLiteral("shown.txt")), false);
        viewer.show();
        // The key is sent once the window is on screen, so the final check proves that Escape hid
        // it.
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QTest::keyClick(&viewer, Qt::Key_Escape);
        QVERIFY(!viewer.isVisible());
    }
};

QTEST_MAIN(tst_TextFileViewer)
#include "tst_TextFileViewer.moc"
