// Help file look-up and the help viewer, open commands, starting programs, and
// the company logo.
#include "windows/frmLED.h"
#include "windows/frmPower.h"
#include "windows/frmRegulator.h"
#include "windows/frmZener.h"
#include "windows/frmTimer.h"
#include "windows/frmResistors.h"
#include "windows/frmCapCalc.h"
#include "core/ControlDatabase.h"
#include "core/DataAccess.h"
#include "app/MainMenu.h"
#include "core/ProgramValues.h"
#include "forms/FieldState.h"
#include "forms/Help.h"
#include "forms/HelpViewer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTextBrowser>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QtTest>

using namespace kv;

namespace {

// Checks how the program finds its help file, shows help in its own viewer or hands it to the
// desktop, cleans and starts command lines, waits for a process and shows a logo. A test typically
// builds a test::ProgramFolder, writes files into it, calls the routine and reads the outcome from
// app(), from the dialogs, shell calls and endings the folder records, or from Kelvane.log.
// rtnSetHelpFile has to run after the help files are written and before help is opened, because it
// settles app().form.HelpFile. The _data slots hold the inputs together with the expected results.
const QString F1Text = QStringLiteral("Press 'F1' for help on this Form or Highlighted Field");

// A tiny help book in the folder's HelpFiles: contents, one page, one topic number.
QString writeHelpBook(const test::ProgramFolder &folder)
{
    const QString index = folder.file(QStringLiteral("HelpFiles/index.html"));
    test::writeText(index, QStringLiteral("<html><body><h1>Contents</h1><a href=\"a.html\">Page A</a></body></html>"));
    test::writeText(folder.file(QStringLiteral("HelpFiles/a.html")),
                    QStringLiteral("<html><body><h1>Page A</h1><p>text</p><a name=\"x\"></a><h2>Part x</h2></body></html>"));
    // A line is a topic number, a tab and a page with an optional anchor, so rtnHelpTopic(7) must
    // land on a.html#x. Any other number is unknown to this book.
    test::writeText(folder.file(QStringLiteral("HelpFiles/topics.tsv")), QStringLiteral("7\ta.html#x\n"));
    return index;
}

// The program's own help book, copied beside the program as the build puts it.
const QString HelpSource = QStringLiteral(KV_DATA_DIR "/../resources/HelpFiles");

QString copyProgramHelp(const test::ProgramFolder &folder)
{
    // QFile::copy does not create folders, so HelpFiles must exist before the loop. Just the files
    // directly in the source folder are copied, not subfolders.
    QDir().mkpath(folder.file(QStringLiteral("HelpFiles")));
    const QDir source(HelpSource);
    for (const QString &name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), folder.file(QStringLiteral("HelpFiles/") + name));
    return folder.file(QStringLiteral("HelpFiles/index.html"));
}

QString currentContentsEntry(HelpViewer *viewer)
{
    // The list is found by its object name, which the viewer has to keep. With no entry selected
    // the result is an empty string, so a comparison fails with a readable difference.
    const QListWidgetItem *item = viewer->findChild<QListWidget *>(QStringLiteral("lstContents"))->currentItem();
    return item ? item->text() : QString();
}

QString logText(const test::ProgramFolder &folder)
{
    return test::readText(folder.file(QStringLiteral("Kelvane.log")));
}

}  // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name plus
// _data, which supplies its rows. Renaming one of a pair without the other leaves the test without
// its data.
class tst_Help : public QObject
{
    Q_OBJECT

private slots:
    void helpFileLookup_data();
    void helpFileLookup();
    void oldHelpFileOpensThroughTheDesktop_data();
    void oldHelpFileOpensThroughTheDesktop();
    void helpViewer_data();
    void helpViewer();
    void contentsFollowThePage();
    void viewerOpensOverTheProgram();
    void fieldHelpInTheWindows_data();
    void fieldHelpInTheWindows();
    void everyFieldTopicLeadsToItsPlace();

    void cleanOpenCommand_data();
    void cleanOpenCommand();
    void openWithoutAssociation();

    void launchProgram_data();
    void launchProgram();
    void launchFailure();
    void waitForTerm();

    void companyLogo_data();
    void companyLogo();
};

void tst_Help::helpFileLookup_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("helpFile");  // relative to the program folder; empty: none
    // The files of a row are all present at once, so the expected one shows which wins. Together
    // the first rows fix the whole order: chm beside the program, chm in HelpFiles, hlp beside the
    // program, hlp in HelpFiles, then index.html.
    QTest::newRow("chm beside the program wins") << QStringList{"Kelvane.chm", "HelpFiles/Kelvane.chm", "HelpFiles/index.html"}
                                                 << "Kelvane.chm";
    QTest::newRow("chm in HelpFiles before hlp") << QStringList{"HelpFiles/Kelvane.chm", "Kelvane.hlp"} << "HelpFiles/Kelvane.chm";
    // The path is compared as text, so the upper-case ending matters even though the file on disk
    // ends in .hlp.
    QTest::newRow("hlp beside the program: stored as .HLP") << QStringList{"Kelvane.hlp", "HelpFiles/Kelvane.hlp"} << "Kelvane.HLP";
    QTest::newRow("hlp in HelpFiles") << QStringList{"HelpFiles/Kelvane.hlp", "HelpFiles/index.html"} << "HelpFiles/Kelvane.hlp";
    QTest::newRow("help book last") << QStringList{"HelpFiles/index.html", "HelpFiles/a.html"} << "HelpFiles/index.html";
    QTest::newRow("other names do not count") << QStringList{"Other.chm", "HelpFiles/Other.hlp"} << "";
    QTest::newRow("no help file") << QStringList{} << "";
}

void tst_Help::helpFileLookup()
{
    QFETCH(QStringList, files);
    QFETCH(QString, helpFile);
    // The folder must come first: it is where the look-up searches, and it starts without a help
    // file, so a row sees just what it lists.
    test::ProgramFolder folder(false);
    for (const QString &name : files)
        test::writeText(folder.file(name), QStringLiteral("help"));
    rtnSetHelpFile();
    QCOMPARE(app().form.HelpFile, helpFile.isEmpty() ? QString() : folder.file(helpFile));
    // The hint about F1 may appear in the status bar only when there is help to open; without a
    // help file the default text stays empty.
    QCOMPARE(app().form.DefaultStatusText, helpFile.isEmpty() ? QString() : F1Text);
    // Finding no help file is not an error to the user, so no message may appear in either case.
    QVERIFY(folder.dialogs().shown.isEmpty());
}

void tst_Help::oldHelpFileOpensThroughTheDesktop_data()
{
    QTest::addColumn<int>("topic");  // -1: rtnHelpContents(), else rtnHelpTopic(topic)
    QTest::newRow("help topics") << -1;
    QTest::newRow("topic by number") << 5;
}

void tst_Help::oldHelpFileOpensThroughTheDesktop()
{
    QFETCH(int, topic);
    test::ProgramFolder folder(false);
    test::writeText(folder.file(QStringLiteral("Kelvane.hlp")), QStringLiteral("help"));
    rtnSetHelpFile();
    // Both ways of asking for help must end in the same single open call. The desktop is given the
    // file alone, so topic 5 leads to the same document as the help topics.
    if (topic < 0)
        rtnHelpContents();
    else
        rtnHelpTopic(topic);
    // rtnSetHelpFile stores this path with .HLP, yet the shell must receive the name as it is on
    // disk, in lower case. On a case-sensitive file system the stored spelling would not open.
    QCOMPARE(folder.shell().documents, QStringList{folder.file(QStringLiteral("Kelvane.hlp"))});
    QVERIFY(folder.dialogs().shown.isEmpty());
    QVERIFY(folder.endings.isEmpty());
}

void tst_Help::helpViewer_data()
{
    // call: "topic" rtnHelpTopic(number), "contents" rtnHelpContents(text),
    // "window" rtnHelpContents() with an active window whose topic is number.
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("page");
    QTest::newRow("topic 7") << "topic" << 7 << "" << "a.html#x";
    // A number that topics.tsv does not list, 99 here, falls back to the contents page instead of
    // failing; 0 is treated the same way.
    QTest::newRow("unknown topic: contents") << "topic" << 99 << "" << "index.html";
    QTest::newRow("topic 0: contents") << "topic" << 0 << "" << "index.html";
    // A bare page name gets its .html ending added, so "a" opens a.html, while the next row's
    // "a.html#x" is used as given.
    QTest::newRow("page by name") << "contents" << 0 << "a" << "a.html";
    QTest::newRow("page with anchor") << "contents" << 0 << "a.html#x" << "a.html#x";
    QTest::newRow("unknown page: contents") << "contents" << 0 << "nosuchpage" << "index.html";
    QTest::newRow("active window's topic") << "window" << 7 << "" << "a.html#x";
}

void tst_Help::helpViewer()
{
    QFETCH(QString, call);
    QFETCH(int, number);
    QFETCH(QString, text);
    QFETCH(QString, page);
    test::ProgramFolder folder(false);
    const QString index = writeHelpBook(folder);
    rtnSetHelpFile();
    QCOMPARE(app().form.HelpFile, index);

    if (call == QLatin1String("topic")) {
        rtnHelpTopic(number);
    } else if (call == QLatin1String("contents")) {
        rtnHelpContents(text);
    } else {
        // The window lives only inside this branch, so the help call has to be made here, while
        // the window still exists and is active. Its topic 7 then decides the page, where
        // rtnHelpContents() would otherwise have none to go by.
        QWidget w;
        w.setObjectName(QStringLiteral("frmTest"));
        SetHelpTopic(&w, number);
        w.show();
        QApplication::setActiveWindow(&w);
        // Activation arrives through the event loop, so it must be waited for; asking for help too
        // early would find no active window.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        rtnHelpContents();
    }
    // Asking with the same index path must give back the viewer that the calls above used, since
    // its page and visibility are what is checked.
    HelpViewer *viewer = HelpViewer::instance(index);
    QCOMPARE(viewer->currentPage(), page);
    QVERIFY(viewer->isVisible());
    viewer->close();
    QVERIFY(folder.dialogs().shown.isEmpty());
    QVERIFY(folder.endings.isEmpty());
}

void tst_Help::contentsFollowThePage()
{
    test::ProgramFolder folder(false);
    const QString index = writeHelpBook(folder);
    rtnSetHelpFile();
    rtnHelpTopic(7);
    HelpViewer *viewer = HelpViewer::instance(index);
    QCOMPARE(viewer->currentPage(), QStringLiteral("a.html#x"));
    // The page carries the anchor #x, but the contents list has one entry for the whole page, so
    // the match has to disregard the part after #.
    QCOMPARE(currentContentsEntry(viewer), QStringLiteral("Page A"));
    viewer->showContents();
    QCOMPARE(currentContentsEntry(viewer), QStringLiteral("Contents"));
    auto *page = viewer->findChild<QTextBrowser *>(QStringLiteral("txtPage"));
    // Going back through the text browser itself bypasses the viewer's own methods. The history is
    // a.html#x, then index.html, so back returns to Page A and forward to Contents. The list must
    // follow the browser's page, not just calls such as showContents.
    page->backward();
    QCOMPARE(viewer->currentPage(), QStringLiteral("a.html#x"));
    QCOMPARE(currentContentsEntry(viewer), QStringLiteral("Page A"));
    page->forward();
    QCOMPARE(currentContentsEntry(viewer), QStringLiteral("Contents"));
    viewer->close();
}

void tst_Help::viewerOpensOverTheProgram()
{
    test::ProgramFolder folder(false);
    const QString index = writeHelpBook(folder);
    rtnSetHelpFile();
    QWidget w;
    w.setGeometry(90, 70, 320, 240);
    w.show();
    QApplication::setActiveWindow(&w);
    // The window must be active before the topic is opened, because it is the one the viewer is
    // expected to centre itself on.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    HelpViewer *viewer = HelpViewer::instance(index);
    viewer->resize(200, 150);  // small enough to sit over the window on any screen
    rtnHelpTopic(7);
    QVERIFY(viewer->isVisible());
    // Frame geometry includes the title bar and borders, so the windows are compared as they
    // appear on screen.
    const QPoint offset = viewer->frameGeometry().center() - w.frameGeometry().center();
    // Two pixels of leeway cover the rounding when odd widths and heights are halved. The actual
    // offsets are printed on failure.
    QVERIFY2(qAbs(offset.x()) <= 2 && qAbs(offset.y()) <= 2, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    viewer->close();
}

void tst_Help::fieldHelpInTheWindows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("page");
    QTest::newRow("LED list") << "frmLED" << "cboLED" << "frmLED.html#cboLED";
    QTest::newRow("LED supply") << "frmLED" << "txtSupplyVoltage" << "frmLED.html#txtSupplyVoltage";
    QTest::newRow("LED Calculate") << "frmLED" << "cmdCalculate" << "frmLED.html#cmdCalculate";
    QTest::newRow("power supply list") << "frmPower" << "cboPowerSupply" << "frmPower.html#cboPowerSupply";
    // Members of a control array carry their index in the object name, but the page has one place
    // for the whole array: txtSupplyCurrent_0 leads to #txtSupplyCurrent.
    QTest::newRow("power supply load, an array") << "frmPower" << "txtSupplyCurrent_0" << "frmPower.html#txtSupplyCurrent";
    QTest::newRow("standard resistors value") << "frmResistors" << "txtCalculatedResistor" << "frmResistors.html#txtCalculatedResistor";
    QTest::newRow("regulator supply") << "frmRegulator" << "txtSupplyVoltage" << "frmRegulator.html#txtSupplyVoltage";
    QTest::newRow("capacitor frequency") << "frmCapCalc" << "txtFrequency" << "frmCapCalc.html#txtFrequency";
    QTest::newRow("capacitor unit list, an array") << "frmCapCalc" << "cboUnitsFarads_0" << "frmCapCalc.html#cboUnitsFarads";
    QTest::newRow("zener wattage") << "frmZener" << "txtWz" << "frmZener.html#txtWz";
    QTest::newRow("zener tolerance") << "frmZener" << "cboTolerance" << "frmZener.html#cboTolerance";
    QTest::newRow("timer calculation type") << "frmTimer" << "cboCalculationType" << "frmTimer.html#cboCalculationType";
    QTest::newRow("timer duty cycle") << "frmTimer" << "txtDuty" << "frmTimer.html#txtDuty";
}

void tst_Help::fieldHelpInTheWindows()
{
    QFETCH(QString, window);
    QFETCH(QString, field);
    QFETCH(QString, page);
    test::ProgramFolder folder;
    // The real help book is used here, because the expected anchors are those of the program's own
    // pages. It must be in place before rtnSetHelpFile looks for it.
    const QString index = copyProgramHelp(folder);
    rtnSetHelpFile();
    QCOMPARE(app().form.HelpFile, index);
    folder.startToMainMenu();
    FormWindow *w = nullptr;
    // A window name without a branch of its own ends up as frmResistors, so a row for a new window
    // needs a branch here as well.
    if (window == QLatin1String("frmLED"))
        w = new frmLED;
    else if (window == QLatin1String("frmPower"))
        w = new frmPower;
    else if (window == QLatin1String("frmRegulator"))
        w = new frmRegulator;
    else if (window == QLatin1String("frmCapCalc"))
        w = new frmCapCalc;
    else if (window == QLatin1String("frmZener"))
        w = new frmZener;
    else if (window == QLatin1String("frmTimer"))
        w = new frmTimer;
    else
        w = new frmResistors;
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto *control = w->findChild<QWidget *>(field);
    QVERIFY(control);
    control->setFocus();
    // Focus also comes through the event loop. F1 is answered for the focused field, so the key
    // may be sent only once the field really has the focus.
    QTRY_VERIFY(control->hasFocus());
    QTest::keyClick(control, Qt::Key_F1);
    HelpViewer *viewer = HelpViewer::instance(index);
    QTRY_VERIFY(viewer->isVisible());
    QCOMPARE(viewer->currentPage(), page);
    viewer->close();
    w->unload();
    QVERIFY(folder.dialogs().shown.isEmpty());
}

// Every help topic of the field rules is listed in topics.tsv and leads to a
// page of the help book and, for a field, to its place on that page.
void tst_Help::everyFieldTopicLeadsToItsPlace()
{
    test::ProgramFolder folder;
    OpenControlDatabase();
    QHash<int, QString> topics;
    // The list is read straight from the source folder, so no copy of the help book is needed.
    // Trimming removes a carriage return, and lines without exactly two fields, such as the empty
    // one after the last line break, are skipped.
    for (const QString &line : test::readText(HelpSource + QStringLiteral("/topics.tsv")).split(QLatin1Char('\n'))) {
        const QStringList fields = line.trimmed().split(QLatin1Char('\t'));
        if (fields.size() == 2)
            topics.insert(fields[0].toInt(), fields[1]);
    }
    // A HelpContextID of 0 or less means the field has no topic to check, so the query leaves it
    // out.
    Recordset rs = app().db.ControlDatabase->query(
        QStringLiteral("SELECT FormName, FieldName, HelpContextID FROM FormFieldsDisabled WHERE HelpContextID > 0"), {});
    QSet<QString> windows;
    for (; !rs.eof(); rs.moveNext()) {
        const QString name = rs.field(QStringLiteral("FormName")).toString() + QLatin1Char('.') + rs.field(QStringLiteral("FieldName")).toString();
        // A number missing from topics.tsv gives an empty string, and the next check then names
        // the form and field, for example frmLED.cboLED.
        const QString topic = topics.value(rs.field(QStringLiteral("HelpContextID")).toInt());
        QVERIFY2(!topic.isEmpty(), qPrintable(name));
        // The part before # is the page and the part after it the anchor: "frmLED.html#cboLED"
        // gives frmLED.html and cboLED. A topic without # has an empty anchor, and then it is
        // enough that the page exists.
        const QString html = test::readText(HelpSource + QLatin1Char('/') + topic.section(QLatin1Char('#'), 0, 0));
        QVERIFY2(!html.isEmpty(), qPrintable(name));
        const QString anchor = topic.section(QLatin1Char('#'), 1);
        QVERIFY2(anchor.isEmpty() || html.contains(QStringLiteral("id=\"%1\"").arg(anchor)), qPrintable(name));
        windows << rs.field(QStringLiteral("FormName")).toString();
    }
    rs.close();
    // The loop checks nothing when the query returns no rows. Requiring these windows among the
    // results keeps an empty or cut-down table from passing.
    for (const char *window : {"frmOhms", "frmLED", "frmPower", "frmRegulator", "frmResistors", "frmCapCalc"})
        QVERIFY2(windows.contains(QLatin1String(window)), window);
}

void tst_Help::cleanOpenCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("quoted path, quoted %1") << R"("/opt/Doc Reader/reader" "%1")" << R"("/opt/Doc Reader/reader")";
    // Without quotes the blank cannot be told from a separator, so the whole text is taken as the
    // program path and quoted.
    QTest::newRow("unquoted path with blanks") << "/opt/Doc Reader/reader" << R"("/opt/Doc Reader/reader")";
    QTest::newRow("unquoted %1") << "/usr/bin/viewer %1" << "/usr/bin/viewer";
    // The DDE switch is dropped in either spelling, also when there is no %1 to remove with it.
    QTest::newRow("-DDE without %1") << "/usr/bin/viewer -DDE" << "/usr/bin/viewer";
    QTest::newRow("/dde without %1") << "/usr/bin/viewer /dde" << "/usr/bin/viewer";
    QTest::newRow("doubled quotes") << R"(""/opt/Doc Reader/reader"" %1)" << R"("/opt/Doc Reader/reader")";
    QTest::newRow("plain program") << "/usr/bin/viewer" << "/usr/bin/viewer";
    // Quotes stay around the program alone. The quoted %1 goes together with its quotes, but other
    // switches such as --new are kept.
    QTest::newRow("quoted program with a switch") << R"("/opt/Doc Reader/reader" --new "%1")" << R"("/opt/Doc Reader/reader" --new)";
}

void tst_Help::cleanOpenCommand()
{
    QFETCH(QString, command);
    QFETCH(QString, cleaned);
    QCOMPARE(CleanOpenCommand(command), cleaned);
}

void tst_Help::openWithoutAssociation()
{
    test::ProgramFolder folder(false);
    // An invented extension has no program registered for it, so the answer must be false, with a
    // file name or with an empty one. Nothing may be started and no message shown.
    QVERIFY(!rtnOpenWithAssociation(QStringLiteral("kvnosuchextension"), folder.file(QStringLiteral("x.kvnosuchextension")), true));
    QVERIFY(!rtnOpenWithAssociation(QStringLiteral("kvnosuchextension"), QString(), true));
    QVERIFY(folder.shell().programs.isEmpty());
    QVERIFY(folder.dialogs().shown.isEmpty());
}

void tst_Help::launchProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("commandLine");  // empty: nothing started
    QTest::newRow("empty program") << "" << "x" << "";
    QTest::newRow("program and argument") << "/usr/bin/viewer" << "/tmp/a.pdf" << "/usr/bin/viewer /tmp/a.pdf";
    QTest::newRow("blank in program: quoted") << "/opt/Doc Reader/reader" << "a.pdf" << R"("/opt/Doc Reader/reader" a.pdf)";
    QTest::newRow("already quoted") << R"("/opt/Doc Reader/reader")" << "a.pdf" << R"("/opt/Doc Reader/reader" a.pdf)";
    // The command line is the program, a blank and the arguments, so with empty arguments the
    // blank remains at the end and the row expects it.
    QTest::newRow("no arguments") << "/usr/bin/viewer" << "" << "/usr/bin/viewer ";
}

void tst_Help::launchProgram()
{
    QFETCH(QString, program);
    QFETCH(QString, arguments);
    QFETCH(QString, commandLine);
    test::ProgramFolder folder(false);
    const qint64 pid = rtnLaunchProgram(program, arguments, 3, true);
    // An empty program is turned away before the shell is reached: the result is 0, and the log
    // does not even say that a start was tried.
    if (commandLine.isEmpty()) {
        QCOMPARE(pid, qint64(0));
        QVERIFY(folder.shell().programs.isEmpty());
        QVERIFY(!logText(folder).contains(QStringLiteral("Process Started")));
    } else {
        QCOMPARE(pid, qint64(4242));
        QCOMPARE(folder.shell().programs, QStringList{commandLine});
        const QString log = logText(folder);
        const qsizetype started = log.indexOf(program + QStringLiteral(" Process Started"));
        // The search starts one character past the start entry because, without arguments, the
        // trimmed command line equals the program name and would be found in that entry again. If
        // the command line were never logged, the hit would be the completion entry itself, and
        // line < complete would fail.
        const qsizetype line = log.indexOf(commandLine.trimmed(), started + 1);
        const qsizetype complete = log.indexOf(program + QStringLiteral(" Process Complete"));
        QVERIFY2(started >= 0 && started < line && line < complete, qPrintable(log));
    }
    QVERIFY(folder.dialogs().shown.isEmpty());
}

void tst_Help::launchFailure()
{
    test::ProgramFolder folder(false);
    app().program.MessageTitle = QStringLiteral("Launch Test");
    // The folder's shell now refuses to start programs, which takes rtnLaunchProgram down its
    // error path without touching a real program.
    folder.shell().succeed = false;
    const QString program = QStringLiteral("/usr/bin/viewer");
    QCOMPARE(rtnLaunchProgram(program, QStringLiteral("a.pdf"), 3, false), qint64(0));
    QCOMPARE(folder.dialogs().shown.size(), 1);
    const MessageRequest &shown = folder.dialogs().shown[0];
    QCOMPARE(shown.text, QStringLiteral("Error trying to launch application /usr/bin/viewer"));
    QCOMPARE(shown.icon(), Msg::Critical);
    QCOMPARE(shown.title, QStringLiteral("Launch Test"));
    QCOMPARE(app().program.MessageText, shown.text);
    const QString log = logText(folder);
    // The start is logged before the attempt, so it is there after a failure too, while the
    // completion entry must be absent.
    QVERIFY(log.contains(program + QStringLiteral(" Process Started")));
    QVERIFY(!log.contains(program + QStringLiteral(" Process Complete")));
    // A failed start is reported, but it must not end the program.
    QVERIFY(folder.endings.isEmpty());
}

void tst_Help::waitForTerm()
{
    test::ProgramFolder folder(false);
    QProcess child;
    child.start(QStringLiteral("sleep"), {QStringLiteral("0.4")});
    QVERIFY(child.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    WaitForTerm1(child.processId());
    // The clock starts a little after the child, so part of its 400 ms may already be over; 300 ms
    // allows for that and still proves that the call waited.
    QVERIFY2(clock.elapsed() >= 300, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(clock.elapsed() < 10000);
    // This lets QProcess take note that the child has ended. From then on processId() returns 0,
    // so the second call below receives 0 and must return at once.
    child.waitForFinished();

    // A process that does not exist is not waited for.
    clock.restart();
    WaitForTerm1(child.processId());
    QVERIFY(clock.elapsed() < 300);
    QVERIFY(folder.dialogs().shown.isEmpty());
    QVERIFY(folder.endings.isEmpty());
}

void tst_Help::companyLogo_data()
{
    // logo: file written beside the program ("" none); picture: a real picture
    // (true) or text that is no picture (false).
    QTest::addColumn<QString>("logo");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("startShown");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("message");
    // The label starts visible and must stay so without a picture: with no logo file its state is
    // left alone. The bitmap row starts hidden, to prove that a loaded logo shows it.
    QTest::newRow("no logo file: nothing done") << "" << false << true << true << false << "";
    QTest::newRow("bitmap logo") << "CompanyLogo.BMP" << true << false << true << true << "";
    // The logo is found whatever the case of its file name, which a case-sensitive file system
    // does not provide by itself.
    QTest::newRow("lower-case name") << "companylogo.jpg" << true << false << true << true << "";
    QTest::newRow("unreadable logo")
        << "CompanyLogo.GIF" << false << true << false << false
        << "Image was not found at the specified location.  The file may have been renamed or moved.  Please select a new file name.";
}

void tst_Help::companyLogo()
{
    QFETCH(QString, logo);
    QFETCH(bool, picture);
    QFETCH(bool, startShown);
    QFETCH(bool, shown);
    QFETCH(bool, loaded);
    QFETCH(QString, message);
    test::ProgramFolder folder(false);
    app().program.MessageTitle = QStringLiteral("Logo Test");
    if (!logo.isEmpty()) {
        if (picture) {
            QPixmap pixmap(40, 20);
            pixmap.fill(Qt::darkBlue);
            // The picture format comes from the file's ending: companylogo.jpg is saved as JPG. If
            // Qt cannot write that format, the test stops here and not at a misleading later
            // check.
            QVERIFY(pixmap.save(folder.file(logo), QFileInfo(logo).suffix().toUpper().toLatin1().constData()));
        } else {
            test::writeText(folder.file(logo), QStringLiteral("not a picture"));
        }
    }
    QWidget page;
    auto *image = new QLabel(&page);
    image->resize(80, 40);
    image->setVisible(startShown);
    // A child widget counts as visible only while its parent is shown, so without this isVisible()
    // would be false in every row.
    page.show();
    CompanyLogo(image, 0);
    QCOMPARE(image->isVisible(), shown);
    QCOMPARE(!image->pixmap().isNull(), loaded);
    if (message.isEmpty()) {
        QVERIFY(folder.dialogs().shown.isEmpty());
    } else {
        QCOMPARE(folder.dialogs().shown.size(), 1);
        QCOMPARE(folder.dialogs().shown[0].text, message);
        // An unreadable logo is a warning and not a critical error; the label is hidden and the
        // program carries on.
        QCOMPARE(folder.dialogs().shown[0].icon(), Msg::Exclamation);
        QCOMPARE(folder.dialogs().shown[0].title, QStringLiteral("Logo Test"));
    }
    QVERIFY(folder.endings.isEmpty());
}

// Supplies main() with the application object that the widgets need. The moc file is included
// below it because the class is declared in this source file.
QTEST_MAIN(tst_Help)
#include "tst_Help.moc"
