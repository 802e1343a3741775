// Mail to technical support and the trouble report after a failed run: the
// mail program's command line, the report's body, and what happens to the
// kept log whatever the answer.
#include "windows/SupportMail.h"

#include "app/MainMenu.h"
#include "core/ProgramValues.h"
#include "core/RunLog.h"
#include "platform/Mail.h"
#include "windows/frmReports.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

// The tests that set an address write this constant into the settings and build the expected
// command line from it, so both sides of a comparison change together.
const QString Address = QStringLiteral("help@kelvane.test");

// A kept log of a failed run, with its error text.
QString keepFailedLog(ProgramFolder &folder)
{
    // The report depends on three things set here: the file itself, its path in ErrorLogCopy and
    // the message in ErrorText. The file lies in the test's program folder, so the folder object
    // must outlive every use of the returned path.
    const QString copy = folder.file(QStringLiteral("KelvaneError.log"));
    writeText(copy, QStringLiteral("12/15/2026 Unexpected Error in frmOhms:cmdCalculate_Click\n"));
    app().log.ErrorLogCopy = copy;
    app().log.ErrorText = QStringLiteral("Unexpected Error in frmOhms:cmdCalculate_Click Error: 11; Division by zero");
    return copy;
}

}  // namespace

// Tests that call rtnSupportMail or rtnTroubleReport create a ProgramFolder first and fill app()
// after it. The folder's mail() and dialogs() record what would have been sent and shown, and hand
// back the prepared results and answers. The two tests of MailCommandLine and TroubleReportBody
// need no folder, because they only compare returned values.
class tst_SupportMail : public QObject
{
    Q_OBJECT

private slots:
    void commandLine_data()
    {
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("attachment");
        QTest::addColumn<QStringList>("expected");
        // The empty body and attachment must leave no trace: no "--body" or "--attach" followed by
        // an empty value.
        QTest::newRow("address and subject")
            << Address << "Technical Support Inquiry: Kelvane" << "" << ""
            << QStringList{"xdg-email", "--utf8", "--to", Address, "--subject", "Technical Support Inquiry: Kelvane"};
        // The line break in the body stays inside one list element. The command is a list of
        // arguments and not a shell line, so nothing has to be quoted or escaped.
        QTest::newRow("every field")
            << Address << "Unexpected Error - Kelvane" << "line 1\nline 2" << "/tmp/x/KelvaneError.log"
            << QStringList{"xdg-email", "--utf8", "--to", Address, "--subject", "Unexpected Error - Kelvane", "--body", "line 1\nline 2",
                           "--attach", "/tmp/x/KelvaneError.log"};
        // Each value directly follows its own option as a separate element, even when it starts
        // with dashes. "--bcc" given as the subject thus comes after "--subject" and is not
        // dropped or joined to it.
        QTest::newRow("texts that look like options stay values")
            << "--cc=x@y" << "--bcc" << "-x" << ""
            << QStringList{"xdg-email", "--utf8", "--to", "--cc=x@y", "--subject", "--bcc", "--body", "-x"};
    }

    void commandLine()
    {
        QFETCH(QString, recipient);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(QString, attachment);
        QFETCH(QStringList, expected);
        // The braces fill the message in the order recipient, subject, body, attachment; swapping
        // two of them would still compile, as all four are strings.
        QCOMPARE(MailCommandLine({recipient, subject, body, attachment}), expected);
    }

    void supportMail_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("expected");
        // An empty subject is replaced by the standard inquiry line, and the empty body adds no
        // option.
        QTest::newRow("menu entry")
            << "" << "" << QStringList{"xdg-email", "--utf8", "--to", Address, "--subject", "Technical Support Inquiry: Kelvane"};
        // A subject of one's own gets the program name appended: "Question" becomes "Question -
        // Kelvane".
        QTest::newRow("own subject and body") << "Question" << "Hello"
                                              << QStringList{"xdg-email", "--utf8", "--to", Address, "--subject", "Question - Kelvane", "--body", "Hello"};
    }

    void supportMail()
    {
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(QStringList, expected);
        ProgramFolder folder;
        app().settings.TechSupportEmail = Address;
        // 0 means the message was handed over; the tests below expect -1 both without an address
        // and when the mail program fails.
        QCOMPARE(rtnSupportMail(subject, body, QString()), 0);
        // Comparing with a list of one command also proves that the mail program was not called
        // twice.
        QCOMPARE(folder.mail().commands, QList<QStringList>{expected});
        QVERIFY(folder.dialogs().shown.isEmpty());
    }

    void noAddressDoesNothing()
    {
        // The rows of supportMail have already put an address into the shared settings. This test
        // counts on a new ProgramFolder starting without one, and so sets nothing itself.
        ProgramFolder folder;
        QCOMPARE(rtnSupportMail(), -1);
        QVERIFY(folder.mail().commands.isEmpty());
        QVERIFY(folder.dialogs().shown.isEmpty());
    }

    void noMailProgramNamesTheAddress()
    {
        ProgramFolder folder;
        app().settings.TechSupportEmail = Address;
        // The trailing space is deliberate test data: the title is compared with it below, so it
        // must reach the dialog untrimmed.
        app().program.MessageTitle = QStringLiteral("Main Menu ");
        // From here on the recorder reports failure. The result is -1, as without an address, but
        // this time the user gets a dialog naming where to write.
        folder.mail().succeed = false;
        QCOMPARE(rtnSupportMail(), -1);
        QCOMPARE(folder.dialogs().shown.size(), 1);
        QCOMPARE(folder.dialogs().shown[0].text, QStringLiteral("To Contact Technical Support, please send an email message to ") + Address);
        QCOMPARE(folder.dialogs().shown[0].style, Msg::Information);
        QCOMPARE(folder.dialogs().shown[0].title, QStringLiteral("Main Menu "));
    }

    void troubleReportBody()
    {
        // Split into lines, a mismatch is reported by the index of the first differing line and
        // not as one long text.
        const QStringList lines = TroubleReportBody(QStringLiteral("Unexpected Error in MainMenu:FormLoad Error: 3021; No current record")).split('\n');
        // The error text is expected in capitals, while the fixed wording keeps its case. The last
        // entry is the error line, so a line break at the end of the body would fail the
        // comparison by adding an empty element.
        const QStringList expected{
            "NOTE: THIS REPORT SHOULD ALSO BE FORWARDED TO APPROPRIATE SUPPORT PERSONNEL",
            "",
            "PLEASE FILL IN THE REQUESTED INFORMATION, BELOW",
            "",
            "Please Enter the Priority of this problem (High, Medium or Low): _______",
            "",
            "Type of Request: PROBLEM",
            "",
            "Problem Description: <DESCRIBE THE PROBLEM HERE>",
            "",
            "Describe what you were doing when the problem occurred: <DESCRIBE WHAT YOU WERE DOING HERE>",
            "",
            "Add any additional comments here: <ADDITIONAL COMMENTS>",
            "",
            "Error Message: UNEXPECTED ERROR IN MAINMENU:FORMLOAD ERROR: 3021; NO CURRENT RECORD",
        };
        QCOMPARE(lines, expected);
    }

    void troubleReportSent()
    {
        ProgramFolder folder;
        app().settings.TechSupportEmail = Address;
        app().program.MessageTitle = QStringLiteral("Main Menu");
        const QString copy = keepFailedLog(folder);
        // The body has to be built before rtnTroubleReport runs, because a report that was sent
        // clears ErrorText.
        const QString body = TroubleReportBody(app().log.ErrorText);
        // The answers are used up in the order of the dialogs: Yes to the offer, then OK to the
        // question whether the message went out.
        folder.dialogs().answers = {Msg::AnswerYes, Msg::AnswerOk};
        QVERIFY(rtnTroubleReport());
        QCOMPARE(folder.dialogs().shown.size(), 2);
        QCOMPARE(folder.dialogs().shown[0].text, QStringLiteral("An error was detected the last time this application was run.\n"
                                                                "Would you like to submit a trouble report (an active internet connection is required)"));
        QCOMPARE(folder.dialogs().shown[0].style, Msg::Question | Msg::YesNo);
        QCOMPARE(folder.dialogs().shown[0].title, QStringLiteral("Main Menu"));
        const QStringList expected{"xdg-email", "--utf8", "--to", Address, "--subject", "Unexpected Error - Kelvane", "--body", body, "--attach", copy};
        QCOMPARE(folder.mail().commands, QList<QStringList>{expected});
        // The command above was compared with a body from the same function, so this line checks
        // its ending against fixed text.
        QVERIFY(body.endsWith(QStringLiteral("Error Message: UNEXPECTED ERROR IN FRMOHMS:CMDCALCULATE_CLICK ERROR: 11; DIVISION BY ZERO")));
        QCOMPARE(folder.dialogs().shown[1].text, QStringLiteral("Please press 'OK' after the message has been sent successfully."));
        QCOMPARE(folder.dialogs().shown[1].style, Msg::Information);
        // Once the report is sent and confirmed, both the file and the remembered text are gone,
        // so the same failure is not offered again.
        QVERIFY(!QFile::exists(copy));
        QVERIFY(app().log.ErrorText.isEmpty());
    }

    // No mail program: the user is told where to write and which file to
    // attach; the kept log stays, and no "sent" confirmation is asked for.
    void troubleReportWithoutMailProgramKeepsTheLog()
    {
        ProgramFolder folder;
        app().settings.TechSupportEmail = Address;
        const QString copy = keepFailedLog(folder);
        folder.mail().succeed = false;
        folder.dialogs().answers = {Msg::AnswerYes, Msg::AnswerOk};
        QVERIFY(!rtnTroubleReport());
        // The two dialogs are the offer and the notice with the address. A third would be the
        // confirmation, which must not appear when nothing was sent.
        QCOMPARE(folder.dialogs().shown.size(), 2);
        QCOMPARE(folder.dialogs().shown[1].text, QStringLiteral("To Contact Technical Support, please send an email message to ") + Address
                                                     + QStringLiteral("\nand attach the file ") + copy);
        QVERIFY(QFile::exists(copy));
    }

    // The desktop's mail launcher is waited for: its status says whether a
    // mail program took the message.
    void desktopMailReadsTheLauncher_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("no mail program") << "echo \"xdg-email: no method available for opening 'mailto:'\" >&2; exit 3" << false;
        // The shell kills itself, so the process ends by a signal and has no exit status of its
        // own. That must count as not handed over.
        QTest::newRow("launcher killed") << "kill -9 $$" << false;
        QTest::newRow("mail program found") << "exit 0" << true;
        // An empty script makes the test write no launcher file at all, which covers a program
        // that cannot be started.
        QTest::newRow("no launcher at all") << QString() << false;
    }

    void desktopMailReadsTheLauncher()
    {
        QFETCH(QString, script);
        QFETCH(bool, handedOver);
        ProgramFolder folder;
        QTemporaryDir bin;
        if (!script.isEmpty()) {
            const QString launcher = bin.filePath(QStringLiteral("xdg-email"));
            writeText(launcher, QStringLiteral("#!/bin/sh\n") + script + QLatin1Char('\n'));
            // The file needs the execute permission, or the row "mail program found" would fail to
            // start it.
            QFile::setPermissions(launcher, QFile::ReadOwner | QFile::ExeOwner);
        }
        // The variable belongs to the whole process, so the old value is kept for the tests that
        // follow.
        const QByteArray path = qgetenv("PATH");
        // Without a launcher nothing else may be found: the shell alone stays reachable.
        qputenv("PATH", script.isEmpty() ? bin.path().toLocal8Bit() : bin.path().toLocal8Bit() + ':' + path);
        // This takes the recorder out of the way, so that mail() runs the launcher found through
        // PATH. The folder's own mail list plays no part in this test.
        setMail(nullptr);
        const bool result = mail().compose(MailMessage{Address, QStringLiteral("Subject"), QStringLiteral("Body"), {}});
        // PATH is put back before the comparison, because a failing QCOMPARE returns from the
        // function at once and would leave it changed.
        qputenv("PATH", path);
        QCOMPARE(result, handedOver);
    }

    void troubleReportDeclined()
    {
        ProgramFolder folder;
        app().settings.TechSupportEmail = Address;
        const QString copy = keepFailedLog(folder);
        folder.dialogs().answers = {Msg::AnswerNo};
        QVERIFY(!rtnTroubleReport());
        QCOMPARE(folder.dialogs().shown.size(), 1);
        QVERIFY(folder.mail().commands.isEmpty());
        // Declining discards the log just as sending does; only a failed handover keeps it.
        QVERIFY(!QFile::exists(copy));
        QVERIFY(app().log.ErrorText.isEmpty());
        // Nothing is left to offer at the next start.
        QVERIFY(!rtnTroubleReport());
        // The count is still 1, so the second call ended without asking.
        QCOMPARE(folder.dialogs().shown.size(), 1);
    }

    void noTroubleReportWithoutAddress()
    {
        ProgramFolder folder;
        const QString copy = keepFailedLog(folder);
        QVERIFY(!rtnTroubleReport());
        QVERIFY(folder.dialogs().shown.isEmpty());
        // Without an address no offer can be made, and the log is left in place.
        QVERIFY(QFile::exists(copy));
    }

    void noTroubleReportWithoutKeptLog()
    {
        ProgramFolder folder;
        app().settings.TechSupportEmail = Address;
        // The path is set but the file is never written. A missing file alone is enough to
        // suppress the offer, and the stale text is cleared along with it.
        app().log.ErrorLogCopy = folder.file(QStringLiteral("KelvaneError.log"));
        app().log.ErrorText = QStringLiteral("old text");
        QVERIFY(!rtnTroubleReport());
        QVERIFY(folder.dialogs().shown.isEmpty());
        QVERIFY(app().log.ErrorText.isEmpty());
    }

    // The main menu offers the report as it loads, and its Technical Support
    // entry is there exactly when the settings name an address.
    void mainMenuOffersTheReportAndTheEntry()
    {
        ProgramFolder folder;
        // The address goes into the database row and not into app().settings, because the start-up
        // below takes its settings from there.
        folder.open()->executeNative(QStringLiteral("UPDATE INIFile SET TechSupportEmail = ?"), {Address});
        writeText(errorLogCopyPath(), QStringLiteral("failed run\n"));
        // The offer appears while startToMainMenu is still running, so the answer must be queued
        // before that call.
        folder.dialogs().answers = {Msg::AnswerNo};
        MainMenu *menu = folder.startToMainMenu();
        QCOMPARE(folder.dialogs().shown.size(), 1);
        QVERIFY(folder.dialogs().shown[0].text.startsWith(QStringLiteral("An error was detected the last time")));
        QVERIFY(!QFile::exists(errorLogCopyPath()));
        // The answer to the offer must not linger in the shared MsgResponse once the menu is open.
        QCOMPARE(app().program.MsgResponse, 0);

        QAction *entry = menu->findChild<QAction *>(QStringLiteral("mnuSupport"));
        QVERIFY(entry->isVisible());
        entry->trigger();
        QCOMPARE(folder.mail().commands.size(), 1);
        // mid(2) skips "xdg-email" and "--utf8", which commandLine already covers.
        QCOMPARE(folder.mail().commands[0].mid(2), (QStringList{"--to", Address, "--subject", "Technical Support Inquiry: Kelvane"}));
    }

    void noAddressHidesTheEntry()
    {
        ProgramFolder folder;
        // The settings row is left as a new folder has it, without an address, so the entry exists
        // but stays hidden.
        MainMenu *menu = folder.startToMainMenu();
        QVERIFY(!menu->findChild<QAction *>(QStringLiteral("mnuSupport"))->isVisible());
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it; without
// that include its meta-object would be missing at link time.
QTEST_MAIN(tst_SupportMail)
#include "tst_SupportMail.moc"
