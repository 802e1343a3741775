// The main menu: buttons from the catalogue, reports, the way out, and one
// running copy of the program.
#include "app/MainMenu.h"
#include "core/RunLog.h"
#include "app/StartupSequence.h"
#include "core/Startup.h"
#include "forms/FormSetup.h"
#include "forms/FormWindow.h"
#include "platform/SingleInstance.h"
#include "windows/frmReports.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QRegularExpression>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

// Looks for a widget of that name first and for an action only if there is none, so controls and
// menu entries are asked about in the same way. A name that is neither gives false: a negative
// check therefore holds for a missing name as well as for a hidden one.
bool visible(QWidget *window, const QString &name)
{
    if (auto *w = window->findChild<QWidget *>(name))
        return w->isVisible();
    auto *a = window->findChild<QAction *>(name);
    return a && a->isVisible();
}

QString text(QWidget *window, const QString &name)
{
    return window->findChild<QLabel *>(name)->text();
}

}  // namespace

// Each test builds its own ProgramFolder. Changes to the catalogue go in before startToMainMenu,
// because the menu shows what the rows hold at the start. The folder's endings list collects the
// codes the program ended with.
class tst_MainMenu : public QObject
{
    Q_OBJECT

private slots:
    // Each calculator: it opens at the size all calculators share, its
    // schematic grows with the window, its buttons and menus have Alt letters
    // of their own, and Escape returns to the main menu.
    void calculatorsTakeAltLettersAndEscape()
    {
        ProgramFolder folder;
        folder.copyPictures();
        MainMenu *menu = folder.startToMainMenu();
        QVERIFY(QTest::qWaitForWindowActive(menu));
        for (int n = 0; n <= 7; ++n) {
            auto *button = menu->findChild<QAbstractButton *>(QStringLiteral("cmdExecute_%1").arg(n));
            QVERIFY(button && button->isVisible());
            // Counted afresh for each calculator: the hidden main menu stays loaded, so opening
            // must add exactly one window and Escape must bring the count back to this.
            const int before = int(FormWindow::loadedWindows().size());
            QTest::mouseClick(button, Qt::LeftButton);
            QTRY_COMPARE(int(FormWindow::loadedWindows().size()), before + 1);
            // The test relies on the newest window standing last in the list.
            FormWindow *window = FormWindow::loadedWindows().last();
            QVERIFY(QTest::qWaitForWindowActive(window));
            QCOMPARE(window->size(), StandardWindowSize(2));
            auto *schematic = window->findChild<QLabel *>(QStringLiteral("imgSchematic"));
            QVERIFY2(schematic, qPrintable(window->objectName()));
            // The LED, power supply and regulator windows show theirs once a part is chosen.
            for (const char *list : {"cboLED", "cboPowerSupply", "cboRegulator"})
                if (auto *parts = window->findChild<QComboBox *>(QLatin1String(list))) {
                    parts->setCurrentIndex(0);
                    // setCurrentIndex does not send activated, which Qt keeps for a choice by the
                    // user, so the signal is sent by hand.
                    emit parts->activated(0);
                }
            QTRY_VERIFY2(!schematic->pixmap().isNull(), qPrintable(window->objectName()));
            // The size is device independent, so screen scaling does not count. The window grows
            // by half and the picture must gain more than a fifth: one 200 wide has to pass 240.
            // The difference leaves room for parts that do not grow with the window.
            const QSizeF small = schematic->pixmap().deviceIndependentSize();
            window->resize(window->size() * 1.5);
            QTRY_VERIFY2(schematic->pixmap().deviceIndependentSize().width() > small.width() * 1.2, qPrintable(window->objectName()));
            QMap<QChar, QString> letters;
            // Notes the Alt letter of one text and fails if the window already uses it. In "E&xit"
            // the mark is at index 1, which gives "x"; a text without a mark is passed over. Lower
            // case makes "&C" and "&c" the same letter, as they are for the Alt key.
            const auto take = [&](const QString &text) {
                const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
                if (at < 0)
                    return;
                const QChar letter = text.at(at + 1).toLower();
                QVERIFY2(!letters.contains(letter), qPrintable(window->objectName() + QStringLiteral(": ") + text + QStringLiteral(" and ")
                                                               + letters.value(letter)));
                letters.insert(letter, text);
            };
            for (QAction *title : window->menuBar()->actions())
                take(title->text());
            QStringList named;
            // Buttons share the Alt letters with the menu titles, so both go into the same map.
            // Hidden controls are left out, as they do not compete for a letter.
            for (QAbstractButton *control : window->findChildren<QAbstractButton *>())
                if (control->isVisibleTo(window)) {
                    take(control->text());
                    named << control->objectName();
                }
            // Here a letter is required and not just kept unique, since the check above lets a
            // text without one pass.
            if (auto *calculate = window->findChild<QAbstractButton *>(QStringLiteral("cmdCalculate")))
                QVERIFY2(calculate->text().contains(QLatin1Char('&')), qPrintable(window->objectName()));
            QTest::keyClick(window, Qt::Key_Escape);
            QTRY_COMPARE(int(FormWindow::loadedWindows().size()), before);
            // The next round clicks a button of the main menu, so the menu has to be back first.
            QTRY_VERIFY(menu->isVisible());
        }
    }

    // Compares the menu with the catalogue as supplied, with no row changed: eight buttons with a
    // label and a menu entry each, then labels 8 and 9 for the reports and the exit.
    void startsWithTheCatalogueButtons()
    {
        ProgramFolder folder;
        MainMenu *menu = folder.startToMainMenu();
        QCOMPARE(menu->windowTitle(), QStringLiteral("Kelvane Circuit Desk - Main Menu"));
        for (const char *button : {"cmdExecute_0", "cmdExecute_7", "cmdReport", "cmdExit"}) {
            // Each picture at the buttons' size and at twice that.
            const QIcon icon = menu->findChild<QAbstractButton *>(QLatin1String(button))->icon();
            QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(32, 32), QSize(64, 64)}));
        }
        for (int n = 0; n < 8; ++n) {
            QVERIFY(visible(menu, QStringLiteral("cmdExecute_%1").arg(n)));
            QVERIFY(visible(menu, QStringLiteral("lblDescription_%1").arg(n)));
            QVERIFY(visible(menu, QStringLiteral("mnuExecute_%1").arg(n)));
        }
        QCOMPARE(menu->findChild<QAbstractButton *>(QStringLiteral("cmdExecute_2"))->text(), QStringLiteral("Ohm's Law Calculator"));
        QCOMPARE(text(menu, QStringLiteral("lblDescription_2")), QStringLiteral("Solve R, E, I or P from any two of them"));
        QCOMPARE(text(menu, QStringLiteral("lblDescription_8")), QStringLiteral("Print Reports"));
        QCOMPARE(text(menu, QStringLiteral("lblDescription_9")), QStringLiteral("Exit Kelvane Circuit Desk"));
        QCOMPARE(menu->findChild<QWidget *>(QStringLiteral("cmdExit"))->toolTip(), QStringLiteral("Exit Kelvane Circuit Desk"));
        QVERIFY(visible(menu, QStringLiteral("cmdReport")) && visible(menu, QStringLiteral("mnuReports")));
        QCOMPARE(text(menu, QStringLiteral("lblDatabase_0")), QStringLiteral("Using Local Database"));
        QCOMPARE(text(menu, QStringLiteral("lblDatabase_1")), folder.databaseFile());
        QCOMPARE(menu->findChild<QAction *>(QStringLiteral("mnuResistors"))->text(), QStringLiteral("Standard &Reistors"));
        QTRY_COMPARE(statusText(menu), QStringLiteral("Select a Function"));
        // The log is closed before it is read back, so that its file is complete.
        closeRunLog();
        const QString log = readText(folder.file(QStringLiteral("Kelvane.log")));
        QVERIFY(log.contains(QStringLiteral("Form Loaded: MainMenu: ")));
        QVERIFY(log.contains(QStringLiteral("Initializing Program...: ")));
    }

    void onlyTheActiveButtons()
    {
        ProgramFolder folder;
        auto db = folder.open();
        // Of the eight buttons this leaves 0, 2, 3 and 4 active. Index is quoted because it is
        // also a word of SQL itself.
        db->executeNative(QStringLiteral("UPDATE Buttons SET IsActive = 0 WHERE \"Index\" >= 5 OR \"Index\" = 1"));
        db->executeNative(QStringLiteral("UPDATE Reports SET IsActive = 0"));
        MainMenu *menu = folder.startToMainMenu();
        for (int n : {0, 2, 3, 4})
            QVERIFY(visible(menu, QStringLiteral("cmdExecute_%1").arg(n)));
        for (int n : {1, 5, 6, 7}) {
            QVERIFY(!visible(menu, QStringLiteral("cmdExecute_%1").arg(n)));
            QVERIFY(!visible(menu, QStringLiteral("lblDescription_%1").arg(n)));
        }
        // File entries 0 to 4 are there from the start; 5 to 7 only with their row.
        QVERIFY(visible(menu, QStringLiteral("mnuExecute_1")));
        QVERIFY(!visible(menu, QStringLiteral("mnuExecute_5")));
        // No active report: no REPORTS button and no report entries, but the label stays.
        for (const char *name : {"cmdReport", "mnuReports", "mnuPrintSetup", "mnuD1"})
            QVERIFY2(!visible(menu, QLatin1String(name)), name);
        QVERIFY(visible(menu, QStringLiteral("lblDescription_8")));
        QVERIFY(visible(menu, QStringLiteral("cmdExit")));
    }

    // An empty Buttons table ends the program during the start: startToMainMenu throws
    // ProgramEnded, the first message names the step that failed, and the ending code is 1, where
    // exitPaths expects 0 for a normal end.
    void noButtonsIsFatal()
    {
        ProgramFolder folder;
        folder.open()->executeNative(QStringLiteral("DELETE FROM Buttons"));
        folder.dialogs().otherwise = Msg::AnswerCancel;
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, folder.startToMainMenu());
        // value(0) gives an empty entry when nothing was shown, so the check fails instead of
        // reading past the list.
        QVERIFY(folder.dialogs().shown.value(0).text.startsWith(QStringLiteral("Unexpected Error in MainMenu:LoadButtons\nError: 3021;")));
        QCOMPARE(folder.endings, QList<int>{1});
    }

    // Enter on a focused button presses it, as Space does.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::newRow("REPORTS button, Return") << "cmdReport" << int(Qt::Key_Return);
        QTest::newRow("REPORTS button, keypad Enter") << "cmdReport" << int(Qt::Key_Enter);
        QTest::newRow("REPORTS button, Space") << "cmdReport" << int(Qt::Key_Space);
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        ProgramFolder folder;
        MainMenu *menu = folder.startToMainMenu();
        QVERIFY(QTest::qWaitForWindowActive(menu));
        auto *target = menu->findChild<QAbstractButton *>(button);
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        // The report menu opens (modally); it is closed again once it shows.
        bool opened = false;
        auto *closer = new QTimer(menu);
        // On each tick this looks through the open windows for a visible frmReports; once found,
        // it notes that, stops the timer and leaves through the window's return entry. Timer
        // events are still delivered while a modal window is open, so this works where the code
        // after the key press cannot yet run.
        connect(closer, &QTimer::timeout, closer, [&opened, closer] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *reports = qobject_cast<frmReports *>(w); reports && reports->isVisible()) {
                    opened = true;
                    closer->stop();
                    reports->findChild<QAction *>(QStringLiteral("mnuReturn"))->trigger();
                }
        });
        // The timer has to run before the key is pressed, because a modal window can keep keyClick
        // from returning until it is closed.
        closer->start(10);
        QTest::keyClick(target, Qt::Key(key));
        QTRY_VERIFY(opened);
        QVERIFY(folder.dialogs().shown.isEmpty());
    }

    // Apart from "close", the texts are object names that exitPaths looks up, the button as a
    // widget and the menu entry as an action.
    void exitPaths_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close box") << "close";
        QTest::newRow("EXIT button") << "cmdExit";
        QTest::newRow("File Exit") << "mnuExit";
    }

    void exitPaths()
    {
        QFETCH(QString, how);
        ProgramFolder folder;
        MainMenu *menu = folder.startToMainMenu();
        if (how == QLatin1String("close"))
            menu->close();
        else if (how == QLatin1String("cmdExit"))
            QTest::mouseClick(menu->findChild<QWidget *>(how), Qt::LeftButton);
        else
            menu->findChild<QAction *>(how)->trigger();
        // The list must hold exactly one 0: a second ending on the way out would add an entry and
        // fail the comparison.
        QTRY_COMPARE(folder.endings, QList<int>{0});
        QVERIFY(!app().log.file);  // everything was closed
    }

    // Another start while a calculator is open brings that calculator to the
    // front; the hidden main menu stays hidden, so no second calculator can be opened.
    void anotherStartActivatesTheOpenCalculator()
    {
        ProgramFolder folder;
        MainMenu *menu = folder.startToMainMenu();
        menu->execute(2);
        QTRY_VERIFY(!menu->isVisible());
        FormWindow *calculator = FormWindow::loadedWindows().last();
        QVERIFY(calculator != menu && calculator->isVisible());
        calculator->showMinimized();
        QTRY_VERIFY(calculator->isMinimized());
        // Called directly in place of a real second start; secondStartActivatesTheFirst covers the
        // way between two processes.
        ActivateRunningCopy();
        QVERIFY(!menu->isVisible());
        QVERIFY(calculator->isVisible());
        QVERIFY(!calculator->isMinimized());
        // The main menu and the calculator: the activation opened nothing new.
        QCOMPARE(FormWindow::loadedWindows().size(), 2);

        // Returning from the calculator still shows the main menu, and then
        // another start brings the main menu itself forward.
        calculator->close();
        QTRY_VERIFY(menu->isVisible());
        menu->showMinimized();
        QTRY_VERIFY(menu->isMinimized());
        ActivateRunningCopy();
        QVERIFY(menu->isVisible() && !menu->isMinimized());
    }

    // A second start of the program asks the running one to show itself and ends.
    void secondStartActivatesTheFirst()
    {
        ProgramFolder folder;
        const QString program = folder.file(QStringLiteral("Kelvane"));
        // The program goes into the folder the key is built from, under the same name, so that the
        // second start arrives at the key this test listens on.
        QVERIFY(QFile::copy(QStringLiteral(KV_BUILD_DIR "/Kelvane"), program));
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        int asked = 0;
        // The test takes the part of the running copy, and has to be listening before the second
        // one starts and looks for it.
        ListenForOtherStarts(InstanceKey(folder.path(), QStringLiteral("Kelvane")), [&] { ++asked; });
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(env);
        second.start(program, {});
        QVERIFY(second.waitForStarted());
        // These waits keep this process handling events, so that the listener can notice the
        // request; a blocking waitForFinished would hold it up.
        QTRY_COMPARE_WITH_TIMEOUT(asked, 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(!QFile::exists(folder.file(QStringLiteral("Kelvane.log"))));  // it showed nothing

        // The running copy never takes itself for another one.
        QVERIFY(!AskRunningInstanceToShow(InstanceKey(folder.path(), QStringLiteral("Kelvane"))));
    }
};

// The windows are built in this process, so QTEST_MAIN provides the full application object that
// widgets need.
QTEST_MAIN(tst_MainMenu)
#include "tst_MainMenu.moc"
