// The entry routine of the program.
#include "app/StartupSequence.h"
#include "core/Startup.h"

#include "windows/frmLED.h"
#include "windows/frmOhms.h"
#include "windows/frmPower.h"
#include "windows/frmRegulator.h"
#include "windows/frmTransistor.h"
#include "windows/frmCapCalc.h"
#include "windows/frmZener.h"
#include "windows/frmTimer.h"
#include "windows/dbadmin/frmDatabase.h"
#include "windows/dbadmin/DatabaseStatus.h"
#include "windows/frmAbout.h"
#include "windows/SupportMail.h"
#include "windows/NetworkUpdate.h"
#include "windows/UpdateCheck.h"
#include "core/ControlDatabase.h"
#include "core/ErrorHandler.h"
#include "app/MainMenu.h"
#include "core/ProgramValues.h"
#include "app/SplashScreen.h"
#include "core/WorkingConnection.h"
#include "forms/FormWindow.h"
#include "forms/Help.h"
#include "forms/ReportPreview.h"
#include "platform/Desktop.h"
#include "platform/SingleInstance.h"
#include "platform/Termination.h"

#include <QApplication>
#include <QPointer>

namespace kv {

namespace {

// The question to a running copy and the listening for later starts must use the same key. It is
// made from the program's folder and name, so both must be set before the first call.
QString instanceKey()
{
    return InstanceKey(app().program.ProgramFolder, app().program.ProgramName);
}

// What core asks of the program at start-up and at its ending.
class ProgramStartupServices : public StartupServices
{
public:
    void testDuplicateInstance() override { TestDuplicateInstance(); }
    void unloadAllForms() override { FormWindow::unloadAll(); }
};

// The main menu's load steps of the support windows.
class SupportLoadSteps : public MenuLoadSteps
{
public:
    // True is passed on as -1 and false as 0, the form in which the menu keeps it in MsgResponse.
    int autoUpdateStartup(QAction *switchEntry) override { return rtnSetAutoUpdates(switchEntry) ? -1 : 0; }
    int troubleReportOffer() override { return rtnTroubleReport() ? -1 : 0; }
};

}  // namespace

// Must run before the first MainMenu is constructed, since its constructor uses the load steps.
// The calculator numbers are those of the menu's buttons, and each window is created only when its
// function is called.
void RegisterWindows()
{
    MainMenu::registerCalculator(0, [] { return new frmLED; });
    MainMenu::registerCalculator(1, [] { return new frmPower; });
    MainMenu::registerCalculator(2, [] { return new frmOhms; });
    MainMenu::registerCalculator(3, [] { return new frmRegulator; });
    MainMenu::registerCalculator(4, [] { return new frmTransistor; });
    MainMenu::registerCalculator(5, [] { return new frmTimer; });
    MainMenu::registerCalculator(6, [] { return new frmZener; });
    MainMenu::registerCalculator(7, [] { return new frmCapCalc; });
    FormWindow::setAboutWindow([](QWidget *caller) { ShowAbout(caller, false); });
    // Static because the menu keeps only the pointer; the same holds for the services below.
    static SupportLoadSteps supportSteps;
    MainMenu::setLoadSteps(&supportSteps);
    static ProgramStartupServices services;
    app().installed.startup = &services;
    InstallReportPresenter();
    InstallDatabaseWindow();
    InstallDatabaseStatusTest();
    InstallNetworkUpdate();
}

void TestDuplicateInstance()
{
    // Returns only when no running copy answered; otherwise this process ends with status 0.
    if (AskRunningInstanceToShow(instanceKey()))
        EndProgram(0);
}

void ActivateRunningCopy()
{
    // The window the user works in: an open modal dialog, else the visible
    // window loaded last (a calculator in front of the hidden main menu).
    QWidget *target = QApplication::activeModalWidget();
    // A modal dialog comes first because it blocks input to the windows behind it. Otherwise the
    // list is searched from its end, which finds the latest visible window.
    if (!target) {
        const QList<FormWindow *> windows = FormWindow::loadedWindows();
        for (auto it = windows.rbegin(); it != windows.rend() && !target; ++it)
            if ((*it)->isVisible())
                target = *it;
    }
    if (!target)
        return;
    // Clears the minimised bit alone, so a window that was maximised before it was minimised comes
    // back maximised.
    if (target->isMinimized())
        target->setWindowState((target->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    target->raise();
    target->activateWindow();
}

// Runs the start in a fixed order: program values, the check for a running copy, registration,
// splash, databases, main menu. The splash stands over the slow database steps and goes once the
// menu is up.
void Main()
{
    ProgramValues &p = app().program;
    p.MessageTitle = QStringLiteral("Program initialization");
    SetProgramGlobals();
    // Asks before it listens: both use one key, so in the other order this start could find
    // itself.
    ErrorBoundary(EnterDebugMode, [] {
        TestDuplicateInstance();
        ListenForOtherStarts(instanceKey(), [] { ActivateRunningCopy(); });
    });
    ErrorBoundary(EnterDebugMode, [] { rtnSetHelpFile(); });
    // Ends with status 1 before any window is made, unlike the status 0 of a second copy.
    if (p.DebugMode)
        EndProgram(1);
    RegisterWindows();
    BusyCursor();
    // Becomes null by itself if the splash is destroyed early, and stays null if it was never
    // created; hence the test before unload.
    QPointer<SplashScreen> splash;
    ErrorBoundary(EnterDebugMode, [&] {
        splash = new SplashScreen;
        splash->setSubTitle(p.ProgramTitle + QLatin1Char(' '));
        splash->showPainted();
    });
    ErrorBoundary(EnterDebugMode, [&] {
        p.LockedBackColor = QColor(0xC1, 0xD8, 0xE6);
        p.NormalBackColor = QColor(0xFF, 0xFF, 0xFF);
        p.HighlightBackColor = QColor(0xFF, 0xFF, 0xC0);
    });
    ErrorBoundary(EnterDebugMode, [&] { p.DefaultDbPassword = ConfiguredDbPassword(); });
    ErrorBoundary(EnterDebugMode, [&] { p.ConfigFileName = ChooseConfigFileName(p.ProgramFolder, p.ProgramName); });
    // The databases are opened before the menu is built, because its constructor queries the
    // working database for buttons and reports.
    ErrorBoundary(EnterDebugMode, [] { OpenControlDatabase(); });
    ErrorBoundary(EnterDebugMode, [&] { p.MsgResponse = short(rtnOpenNetworkDatabase()); });
    ErrorBoundary(EnterDebugMode, [] {
        auto *menu = new MainMenu;
        menu->show();
    });
    // Lets the menu's pending events run, so that it can be drawn before the splash disappears.
    ProcessEvents();
    DefaultCursor();
    if (splash)
        splash->unload();
}

}  // namespace kv
