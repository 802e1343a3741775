// The run log, the examination of the previous run's log and the fatal-error ending.
#include "core/ErrorHandler.h"
#include "core/NumberFormat.h"
#include "core/RunLog.h"
#include "platform/Clock.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

// Exercises the log by writing through rtnWriteLog into a temporary program folder, closing it and
// reading the file back line by line. The first write of a run opens the file and, before
// replacing it, examines what the previous run left there, so tests plant an old log ahead of that
// call. Findings and the open file are held in app().log, which the tests inspect directly. The
// later tests follow errors through Guarded, ErrorBoundary and rtnFatalError, where the program's
// end arrives as a ProgramEnded exception and its exit code is noted in the folder's endings.
QDateTime at(int h, int m, int s, int day = 15)
{
    return QDateTime(QDate(2026, 12, day), QTime(h, m, s));
}

// Close the log before calling this. The text ends in a line break, so the split yields one empty
// part at the end; dropping it makes last() the last entry. Empty lines inside the log are kept,
// as the layout tests count on their positions.
QStringList logLines(const ProgramFolder &folder)
{
    QStringList lines = readText(folder.file(QStringLiteral("Kelvane.log"))).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Has the shape of a log left by a fatal error. The examination takes its text from the
// "Unexpected Error" line and the "Error:" line after it, and stops before "Terminating".
const QString FailedRun = QStringLiteral(
    "Program: Kelvane; Version: 1.00.0000; Date: 12/14/2026; Time: 10:00:00\r\n"
    "Log started: 12/14/2026\r\n"
    "Opening Control Database:                        10:00:01\r\n"
    "Unexpected Error in MainMenu:LoadButtons\r\n"
    "Error: 3021;  No current record.\r\n"
    "Terminating Kelvane Circuit Desk\r\n"
    "Record this error information and contact Tech Support\r\n");

}  // namespace

// Each test makes its own ProgramFolder as a local, so there is no init or cleanup here. The
// folder must come first, since the paths and the recorded messages are taken from it.
class tst_RunLog : public QObject
{
    Q_OBJECT

private slots:
    void firstStartLayout()
    {
        ProgramFolder folder(false);
        QDateTime now = at(10, 0, 0);
        // The clock captures now by reference, so assigning a new value to the variable moves the
        // time for the following entry.
        setClock([&] { return now; });
        rtnWriteLog(QStringLiteral("Opening Control Database"));
        now = at(11, 2, 3);
        rtnWriteLog(QStringLiteral("Form Loaded: MainMenu"));
        closeRunLog();

        const QStringList lines = logLines(folder);
        // The expected times go through the same "Long Time" formatting as the program's, so the
        // test doesn't fix how such a time is spelled.
        const QString time1 = FormatDateTime(at(10, 0, 0), QStringLiteral("Long Time"));
        const QString time2 = FormatDateTime(at(11, 2, 3), QStringLiteral("Long Time"));
        QVERIFY(lines[0].startsWith(QStringLiteral("Program: Kelvane; Version: 1.00.0000; Date: 12/15/2026; Time: ")));
        QVERIFY(lines[1].startsWith(QStringLiteral("OS: ")));
        // The log names its own file; on a first start only the examination
        // line follows, then the empty line after the header text, then the
        // folder of the files this run writes.
        QCOMPARE(lines[2], QStringLiteral("Log File: '") + folder.file(QStringLiteral("Kelvane.log")) + QLatin1Char('\''));
        QCOMPARE(lines[3], QStringLiteral("Examining Error File: '") + folder.file(QStringLiteral("Kelvane.log")) + QLatin1Char('\''));
        QCOMPARE(lines[4], QString());
        QCOMPARE(lines[5], QStringLiteral("Files Folder (program's folder): '") + folder.path() + QLatin1Char('\''));
        QCOMPARE(lines[6], QStringLiteral("Log started: 12/15/2026"));
        // The time stands at column 50; the first entry has no elapsed part.
        QCOMPARE(lines[7], QStringLiteral("Opening Control Database: ").leftJustified(49, QLatin1Char(' ')) + time1);
        // Elapsed time counts from the entry before: 11:02:03 less 10:00:00 is 01:02:03.
        QCOMPARE(lines[8], QStringLiteral("Form Loaded: MainMenu: ").leftJustified(49, QLatin1Char(' ')) + time2
                               + QStringLiteral(" Elapsed: 01:02:03"));
        QCOMPARE(lines.size(), 9);
    }

    // 60 characters plus colon and blank make 62, already past column 50. The entry is not cut:
    // the time moves to a line of its own, still at column 50 after 49 blanks.
    void longEntryPutsTheTimeOnTheNextLine()
    {
        ProgramFolder folder(false);
        setClock([] { return at(9, 0, 0); });
        const QString text = QString(60, QLatin1Char('x'));
        rtnWriteLog(text);
        closeRunLog();
        const QStringList lines = logLines(folder);
        QCOMPARE(lines[lines.size() - 2], text + QStringLiteral(": "));
        QCOMPARE(lines.last(), QString(49, QLatin1Char(' ')) + FormatDateTime(at(9, 0, 0), QStringLiteral("Long Time")));
    }

    void previousLogWithoutError()
    {
        ProgramFolder folder(false);
        writeText(folder.file(QStringLiteral("Kelvane.log")), QStringLiteral("Log started: 12/14/2026\r\nOpening Control Database: 10:00\r\n"));
        // A copy from an earlier failure must outlive a clean run, so it is planted here and
        // compared at the end.
        writeText(folder.file(QStringLiteral("KelvaneError.log")), QStringLiteral("older failure"));
        rtnWriteLog(QStringLiteral("x"));
        closeRunLog();
        const QStringList lines = logLines(folder);
        QCOMPARE(lines[4], QStringLiteral("No Errors Found in Error Log."));
        QCOMPARE(lines[5], QString());
        QVERIFY(app().log.ErrorText.isEmpty());
        QVERIFY(app().log.ErrorLogCopy.isEmpty());
        QCOMPARE(readText(folder.file(QStringLiteral("KelvaneError.log"))), QStringLiteral("older failure"));
    }

    // Here the older copy is replaced. The copy must be taken before the new run starts its own
    // log, because both runs use the same path and the failed run's text would be lost.
    void previousLogWithError()
    {
        ProgramFolder folder(false);
        const QString logPath = folder.file(QStringLiteral("Kelvane.log"));
        const QString copyPath = folder.file(QStringLiteral("KelvaneError.log"));
        writeText(logPath, FailedRun);
        writeText(copyPath, QStringLiteral("older failure"));
        rtnWriteLog(QStringLiteral("x"));
        closeRunLog();
        // The two error lines are joined with nothing between them, hence "LoadButtonsError:".
        QCOMPARE(app().log.ErrorText, QStringLiteral("Unexpected Error in MainMenu:LoadButtonsError: 3021;  No current record."));
        QCOMPARE(app().log.ErrorLogCopy, copyPath);
        QCOMPARE(readText(copyPath), FailedRun);
        const QStringList lines = logLines(folder);
        QCOMPARE(lines[4], QStringLiteral("Errors Found in Error Log "));
        QCOMPARE(lines[5], QStringLiteral("Copying '") + logPath + QStringLiteral("' to '") + copyPath + QLatin1Char('\''));
        QCOMPARE(lines[6], QString());
    }

    void elapsedTime_data()
    {
        QTest::addColumn<QTime>("since");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QString>("elapsed");
        QTest::newRow("an hour and a bit") << QTime(10, 0, 0) << QTime(11, 2, 3) << "01:02:03";
        QTest::newRow("same second") << QTime(8, 30, 0) << QTime(8, 30, 0) << "00:00:00";
        // The later time is the smaller number: 15 less 86370 seconds is negative, and adding a
        // day of 86400 gives 45.
        QTest::newRow("across midnight") << QTime(23, 59, 30) << QTime(0, 0, 15) << "00:00:45";
        QTest::newRow("afternoon") << QTime(12, 0, 0) << QTime(13, 0, 1) << "01:00:01";
    }

    void elapsedTime()
    {
        QFETCH(QTime, since);
        QFETCH(QTime, now);
        QFETCH(QString, elapsed);
        QCOMPARE(GetElapsedTime(since, now), elapsed);
    }

    // Opening the log a second time within a run must add to it. Starting afresh would wipe out
    // the error that the user is about to view.
    void entriesAfterClosingAreAdded()
    {
        ProgramFolder folder(false);
        rtnWriteLog(QStringLiteral("Unexpected Error in X"));
        closeRunLog();  // as everything is closed on a fatal error
        rtnWriteLog(QStringLiteral("Opening Error Log for viewing."));
        closeRunLog();
        const QString log = readText(folder.file(QStringLiteral("Kelvane.log")));
        QVERIFY(log.contains(QStringLiteral("Unexpected Error in X: ")));
        QVERIFY(log.contains(QStringLiteral("Opening Error Log for viewing.: ")));
        // A single header shows that the second opening did not begin a new log.
        QCOMPARE(log.count(QStringLiteral("Program: Kelvane;")), 1);
    }

    // A program folder this user cannot write sends the log and the copy of a
    // failed run's log to the user's data folder; the header says where.
    void logOutsideAnUnwritableProgramFolder()
    {
        ProgramFolder folder(false);
        // A plain file stands where a folder would have to be, so creating anything below it fails
        // whatever rights the user running the tests has.
        writeText(folder.file(QStringLiteral("a-file")), {});
        app().program.ProgramFolder = folder.file(QStringLiteral("a-file/"));  // no folder can be made there
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // A log left in the data folder earlier would be examined as the previous run's, so the
        // folder is emptied first.
        QDir(data).removeRecursively();
        QVERIFY(!runLogPath().startsWith(folder.path()));
        QCOMPARE(runLogPath(), data + QStringLiteral("/Kelvane.log"));
        QCOMPARE(errorLogCopyPath(), data + QStringLiteral("/KelvaneError.log"));
        // The failed log is planted in the fallback place, to show that the examination and the
        // copy move there together with the log.
        writeText(runLogPath(), FailedRun);
        rtnWriteLog(QStringLiteral("kept"));
        closeRunLog();
        QCOMPARE(app().log.ErrorLogCopy, data + QStringLiteral("/KelvaneError.log"));
        QCOMPARE(readText(app().log.ErrorLogCopy), FailedRun);
        const QStringList lines = readText(runLogPath()).split(QStringLiteral("\r\n"));
        QCOMPARE(lines[2], QStringLiteral("Log File: '%1/Kelvane.log'").arg(data));
        // The text is split directly here and not through logLines, so the empty part after the
        // final line break is still present and the entry is the last but one.
        QVERIFY(lines.last().isEmpty() && lines[lines.size() - 2].startsWith(QStringLiteral("kept: ")));
        QDir(data).removeRecursively();
        QVERIFY(folder.endings.isEmpty());
    }

    void unwritableLogIsDroppedQuietly()
    {
        ProgramFolder folder(false);
        writeText(folder.file(QStringLiteral("a-file")), {});
        app().program.ProgramFolder = folder.file(QStringLiteral("a-file/"));
        // Nor can the user's data folder be made.
        const QByteArray home = qgetenv("HOME");
        // The data folder is derived from HOME on Unix, so pointing HOME below the plain file
        // takes away the fallback as well.
        qputenv("HOME", QFile::encodeName(folder.file(QStringLiteral("a-file/home"))));
        rtnWriteLog(QStringLiteral("lost"));
        // A second entry covers the state after a failed opening: it too must neither raise an
        // error nor end the program.
        rtnWriteLog(QStringLiteral("lost too"));
        // HOME is put back before the checks, because a failing QVERIFY leaves the function at
        // once and later tests would run with the changed value.
        qputenv("HOME", home);
        QVERIFY(!app().log.file);
        QVERIFY(folder.endings.isEmpty());
    }

    // A symbolic link in the log's place is not followed: the file it points to
    // is neither written over nor read (its text could end up in the copy of a
    // failed run's log, sent with a trouble report); the run goes on without a log.
    void linkInPlaceOfTheLogIsNotFollowed()
    {
        ProgramFolder folder(false);
        const QString other = folder.file(QStringLiteral("other.txt"));
        // The target holds a failed run's log on purpose: had it been read, ErrorText would be
        // filled and KelvaneError.log written, and both are checked below.
        writeText(other, FailedRun);
        QVERIFY(QFile::link(other, folder.file(QStringLiteral("Kelvane.log"))));
        // The expectation must be set before the write that causes the warning. It also makes the
        // test fail if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Kelvane.log' is a symbolic link")));
        rtnWriteLog(QStringLiteral("Opening Control Database"));
        rtnWriteLog(QStringLiteral("Form Loaded: MainMenu"));
        closeRunLog();
        QCOMPARE(readText(other), FailedRun);
        // The link itself must survive too, not be replaced by a new file of that name.
        QCOMPARE(QFileInfo(folder.file(QStringLiteral("Kelvane.log"))).symLinkTarget(), other);
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("KelvaneError.log"))));
        QVERIFY(app().log.ErrorText.isEmpty());
        QVERIFY(!app().log.file);
        QVERIFY(folder.endings.isEmpty());
    }

    // The answers are cast to int because a column takes only values of its exact type.
    void fatalError_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opensLog");
        QTest::newRow("cancel ends without the log") << int(Msg::AnswerCancel) << false;
        QTest::newRow("ok shows the log") << int(Msg::AnswerOk) << true;
    }

    void fatalError()
    {
        QFETCH(int, answer);
        QFETCH(bool, opensLog);
        ProgramFolder folder;
        app().program.MessageTitle = QStringLiteral("Main Menu");
        // One answer is queued for the first message; the information message that follows after
        // OK is not given one here.
        folder.dialogs().answers = {answer};
        // rtnFatalError does not return: it leaves by the ProgramEnded exception, so reaching the
        // next statement is a failure.
        try {
            rtnFatalError(QStringLiteral("MainMenu:LoadButtons"), noCurrentRow());
            QFAIL("returned");
        } catch (const ProgramEnded &) {
        }
        // One ending with exit code 1. Two entries would mean the program was ended twice on the
        // way out.
        QCOMPARE(folder.endings, QList<int>{1});
        const MessageRequest first = folder.dialogs().shown.value(0);
        // The second button of an OK and Cancel pair is Cancel, so pressing Enter ends the program
        // without opening the log.
        QCOMPARE(first.style, Msg::OkCancel | Msg::Critical | Msg::DefaultButton2);
        QCOMPARE(first.title, QStringLiteral("Main Menu"));
        QVERIFY(first.text.startsWith(QStringLiteral("Unexpected Error in MainMenu:LoadButtons\nError: 3021;  ")));
        QVERIFY(first.text.contains(QStringLiteral("\nTerminating Kelvane Circuit Desk\n")));
        QVERIFY(first.text.endsWith(QStringLiteral("press 'CANCEL' to terminate the application without viewing the log.")));
        QCOMPARE(folder.dialogs().textFiles.size(), opensLog ? 1 : 0);
        QCOMPARE(folder.dialogs().shown.size(), opensLog ? 2 : 1);
        if (opensLog) {
            QCOMPARE(folder.dialogs().shown[1].text, QStringLiteral("Opening Error Log for viewing.\nBe sure to print the log for future reference."));
            QCOMPARE(folder.dialogs().shown[1].style, Msg::Information);
            // In the program's own text window, whatever the desktop keeps for text files.
            QCOMPARE(folder.dialogs().textFiles[0].path, folder.file(QStringLiteral("Kelvane.log")));
            QCOMPARE(folder.dialogs().textFiles[0].title, QStringLiteral("Error Log"));
        }
        // The log is closed and the next start finds the failure in it.
        QVERIFY(!app().log.file);
        // Clearing the state imitates a new start: the error text found next can come only from
        // the file, not from what this run still remembers.
        app().log = LogState{};
        TestForTermination(folder.file(QStringLiteral("Kelvane.log")));
        QVERIFY(app().log.ErrorText.startsWith(QStringLiteral("Unexpected Error in MainMenu:LoadButtonsError: 3021;  ")));
    }

    // The argument 2 is not the exit code: the recorded ending is 0, against 1 for a fatal error,
    // and a single message is shown.
    void terminatedByUser()
    {
        ProgramFolder folder;
        app().program.MessageTitle = QStringLiteral("Select Database");
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, TerminatedByUser(2));
        QCOMPARE(folder.dialogs().shown.size(), 1);
        QCOMPARE(folder.dialogs().shown[0].text, QStringLiteral("Program terminated by user"));
        QCOMPARE(folder.dialogs().shown[0].style, Msg::Exclamation);
        QCOMPARE(folder.endings, QList<int>{0});
    }

    // Guarded returns true when the body finishes and false when it throws an error whose number
    // is in the list passed to it. Any other error goes to the fatal ending, so the caller gets no
    // return value.
    void standardHandler()
    {
        ProgramFolder folder;
        // A passed number lets the caller go on.
        QVERIFY(!Guarded(QStringLiteral("X"), [] { throw noCurrentRow(); }, {err::NoCurrentRow}));
        QVERIFY(Guarded(QStringLiteral("X"), [] {}));
        QVERIFY(folder.endings.isEmpty());
        // Any other error is fatal with the label; an unknown exception too.
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, Guarded(QStringLiteral("GetProviderName"), [] { throw std::runtime_error("boom"); }));
        // A standard exception has no number of its own; it is reported as error 5 with its what()
        // text as the description.
        QVERIFY(folder.dialogs().shown.value(0).text.startsWith(QStringLiteral("Unexpected Error in GetProviderName\nError: 5;  boom")));
        // Under DebugMode the program ends at once, without a message.
        folder.dialogs().shown.clear();
        // Set only now, since the case above needs the message that this mode suppresses. The
        // earlier messages were cleared so that the empty list speaks for this call alone.
        app().program.DebugMode = true;
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, Guarded(QStringLiteral("X"), [] { throw itemNotFound(QStringLiteral("y")); }));
        QVERIFY(folder.dialogs().shown.isEmpty());
    }

    // The kind selects what the body throws. Both foreign kinds become InvalidCall, but only the
    // standard exception brings a text; the unknown one gets that number's own description.
    void errorBoundary_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<long>("number");
        QTest::addColumn<QString>("description");
        QTest::newRow("the program's error") << 0 << long(err::NoCurrentRow) << noCurrentRow().description();
        QTest::newRow("a standard exception") << 1 << long(err::InvalidCall) << QStringLiteral("boom");
        QTest::newRow("an unknown exception") << 2 << long(err::InvalidCall) << QStringLiteral("Invalid procedure call or argument");
    }

    void errorBoundary()
    {
        QFETCH(int, kind);
        QFETCH(long, number);
        QFETCH(QString, description);
        ProgramFolder folder;
        QList<AppError> handed;
        bool afterThrow = false;
        // The handler comes first and the body second. The error is given to the handler as an
        // AppError whatever was thrown, and the result false tells the caller that the body did
        // not finish.
        const bool completed = ErrorBoundary([&](const AppError &e) { handed << e; }, [&] {
            if (kind == 0)
                throw noCurrentRow();
            if (kind == 1)
                throw std::runtime_error("boom");
            // An int is derived from no exception class, so only a catch for everything can stop
            // it.
            throw 42;
            afterThrow = true;
        });
        QVERIFY(!completed);
        QVERIFY(!afterThrow);
        QCOMPARE(handed.size(), 1);
        QCOMPARE(handed[0].number(), number);
        QCOMPARE(handed[0].description(), description);
        QVERIFY(folder.endings.isEmpty());
    }

    // Both actions swallow the error and return false, so the caller goes on. They differ in the
    // trace they leave: IgnoreError none, EnterDebugMode the DebugMode flag, which the check
    // between the two calls depends on.
    void errorActions()
    {
        ProgramFolder folder;
        QVERIFY(ErrorBoundary(IgnoreError, [] {}));
        QVERIFY(!ErrorBoundary(IgnoreError, [] { throw objectNotSet(); }));
        // A step of start-up goes on after an error, which sets DebugMode.
        QVERIFY(!app().program.DebugMode);
        QVERIFY(!ErrorBoundary(EnterDebugMode, [] { throw objectNotSet(); }));
        QVERIFY(app().program.DebugMode);
        QVERIFY(folder.endings.isEmpty());
    }

    void endingIsNoError()
    {
        ProgramFolder folder;
        // Error boundaries let the program's own ending through, whatever they do with errors.
        bool handled = false;
        // EndProgram leaves by throwing ProgramEnded. If a boundary treated that as an error, a
        // handler could swallow it and the program would run on after its end.
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, ErrorBoundary([&](const AppError &) { handled = true; }, [] { EndProgram(0); }));
        QVERIFY(!handled);
        // An event handler stops it: nothing leaves, and the ending is recorded.
        bool after = false;
        EndingStopsHere([&] {
            // The error passes two stages: Guarded turns it into a fatal ending, and that ending
            // then travels up to EndingStopsHere, skipping the rest of the handler, so after stays
            // false.
            Guarded(QStringLiteral("frmTest:cmdCalculate_Click"), [] { throw std::runtime_error("boom"); });
            after = true;
        });
        QVERIFY(!after);
        // The 0 comes from EndProgram further up and the 1 from the fatal error, in that order.
        QCOMPARE(folder.endings, (QList<int>{0, 1}));
        QVERIFY(folder.dialogs().shown.value(0).text.startsWith(QStringLiteral("Unexpected Error in frmTest:cmdCalculate_Click\n")));
    }
};

QTEST_MAIN(tst_RunLog)
#include "tst_RunLog.moc"
