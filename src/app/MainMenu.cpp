/*
 * Builds the program's home window and keeps it in step with the database and the settings. The
 * constructor first ties each button and menu entry to a handler, then runs a load block that
 * shows the calculator buttons named in the Buttons table and hides entries that have no report,
 * file or mail address behind them. Calculators come from a table of opening functions filled by
 * registerCalculator and read at each click, while the support windows' load steps must be set
 * before the window is constructed, because the constructor runs them. When start-up is being
 * measured, the first paint either ends the program or starts a watch for the first input.
 */
#include "app/MainMenu.h"

#include "app/ReadyPixmap.h"

#include "BuildSettings.h"
#include "windows/StandardWindows.h"
#include "windows/frmParts.h"
#include "windows/frmReports.h"
#include "windows/dbadmin/frmDatabase.h"
#include "core/Settings.h"
#include "windows/SupportMail.h"
#include "windows/UpdateCheck.h"
#include "core/WorkingConnection.h"
#include "core/ErrorHandler.h"
#include "core/ProgramValues.h"
#include "core/RunLog.h"
#include "core/Startup.h"
#include "forms/Controls.h"
#include "forms/FieldHelpers.h"
#include "forms/FieldMetadata.h"
#include "forms/FieldState.h"
#include "forms/FormSetup.h"
#include "forms/Help.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Termination.h"
#include "ui_MainMenu.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

namespace kv {

namespace {

// Ends the program at the first mouse button or key pressed in it, writing
// "input answered" (the start-up benchmark's input mode).
class FirstInputEnds : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // One press can pass an application-wide filter several times, for the native window, the
        // widget and its parents, so the flag lets only the first write the line.
        if (!m_answered && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)) {
            m_answered = true;
            std::fputs("input answered\n", stdout);
            // Output to a pipe is buffered in full, so without the flush a waiting reader would
            // not see the line until the program ends.
            std::fflush(stdout);
            // Ending waits for the event loop, so that the press is delivered completely before
            // the program goes down.
            QTimer::singleShot(0, this, [] { EndProgram(0); });
        }
        // The base class answers false, so the press still reaches the widget it was meant for.
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_answered = false;
};

}  // namespace

namespace {

QMap<int, std::function<FormWindow *()>> &calculators()
{
    // Created at the first call, so a registration finds the table ready however early it comes.
    static QMap<int, std::function<FormWindow *()>> table;
    return table;
}

// The main menu's page of the help book.
constexpr int MainMenuHelpTopic = 1000;

// Not owned here. While it is null the constructor skips both support steps.
MenuLoadSteps *loadSteps = nullptr;

// The position is the button number: entry 2, "ohms", is the picture of cmdExecute_2. The
// constructor reads entries 0 to 7, so the order must follow the calculators' numbers.
const char *const ButtonPictures[] = {"led", "power", "ohms", "regulator", "transistor", "timer555", "zener", "capacitor"};

// A button's picture: drawn from its SVG at build time, 32 pixels and twice
// that for screens of double density.
QIcon buttonPicture(QLatin1String name)
{
    QIcon icon(ReadyPixmap(QStringLiteral(":/pictures/buttons/%1.png").arg(name)));
    icon.addPixmap(ReadyPixmap(QStringLiteral(":/pictures/buttons/%1@2x.png").arg(name)));
    return icon;
}

}  // namespace

void MainMenu::registerCalculator(int number, std::function<FormWindow *()> open)
{
    // A second registration of the same number replaces the first.
    calculators().insert(number, std::move(open));
}

void MainMenu::setLoadSteps(MenuLoadSteps *steps)
{
    // Only the pointer is kept, so the object must live as long as main menus are being
    // constructed.
    loadSteps = steps;
}

MainMenu::MainMenu(QWidget *parent) : FormWindow(parent), ui(std::make_unique<Ui::MainMenu>())
{
    ui->setupUi(this);
    // CustomizeWindowHint switches off the default title bar, so each wanted part is named; the
    // maximise button is left out.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    for (QAction *separator : {ui->mnuD1, ui->mnuD2, ui->mnuD30, ui->mnuD31, ui->mnuD32})
        separator->setSeparator(true);
    // A menu appears in the menu bar through its menuAction, so hiding that takes the whole menu
    // out of the bar.
    ui->mnuDatabase->menuAction()->setVisible(false);
    ui->mnuPopUp->menuAction()->setVisible(false);
    // The form must hold cmdExecute_0 to cmdExecute_7 and mnuExecute_0 to mnuExecute_7, since both
    // are looked up by these names. The number is captured by value, so each handler keeps its
    // own.
    for (int n = 0; n < 8; ++n) {
        auto *button = findChild<QToolButton *>(QStringLiteral("cmdExecute_%1").arg(n));
        button->setIcon(buttonPicture(QLatin1String(ButtonPictures[n])));
        handle(button, &QToolButton::clicked, "cmdExecute_Click", [this, n] { execute(n); });
        auto *entry = findChild<QAction *>(QStringLiteral("mnuExecute_%1").arg(n));
        handle(entry, &QAction::triggered, "mnuExecute_Click", [this, n] { execute(n); });
    }
    ui->cmdReport->setIcon(buttonPicture(QLatin1String("reports")));
    ui->cmdExit->setIcon(buttonPicture(QLatin1String("exit")));
    // The pattern takes in every tool button whose name starts with "cmd": the calculators, the
    // report button and Exit. A button added under such a name gets the Enter key as well.
    for (QToolButton *button : findChildren<QToolButton *>(QRegularExpression(QStringLiteral("^cmd"))))
        pressOnEnter(button);

    // Program exit, from the button and the menu alike.
    handle(ui->cmdExit, &QToolButton::clicked, "cmdExit_Click", [] { ProgramExit(); });
    handle(ui->mnuExit, &QAction::triggered, "mnuExit_Click", [] { ProgramExit(); });
    // Not part of this program yet: they answer that they are not available.
    handle(ui->mnuPrintSetup, &QAction::triggered, "mnu_Click", [] { rtnMenuUnavailable(); });
    // The update check, and the switch of the automatic one.
    handle(ui->mnuUpdateCheck, &QAction::triggered, "mnuUpdateCheck_Click", [this] { mnuUpdateCheck_Click(false, this); });
    handle(ui->mnuAutoUpdate, &QAction::triggered, "mnuAutoUpdate_Click", [this] { rtnToggleAutoUpdates(ui->mnuAutoUpdate); });
    // Mail to technical support, offered when the settings name its address.
    handle(ui->mnuSupport, &QAction::triggered, "mnuSupport_Click", [] { rtnSupportMail(); });
    // The report menu of the main menu's reports.
    handle(ui->cmdReport, &QToolButton::clicked, "cmdReport_Click", [this] { ShowReportMenu(objectName(), this); });
    handle(ui->mnuReports, &QAction::triggered, "mnuReports_Click", [this] { ShowReportMenu(objectName(), this); });
    handle(ui->mnuResistors, &QAction::triggered, "mnuResistors_Click", [] { OpenStandardResistorsForEntry(); });
    handle(ui->mnuParts, &QAction::triggered, "mnuParts_Click", [] { OpenPartsWindow(); });
    // The database window, to point the program at another database.
    auto *mnuConfigureDatabase = new QAction(QStringLiteral("Configure &Database..."), this);
    mnuConfigureDatabase->setObjectName(QStringLiteral("mnuConfigureDatabase"));
    ui->mnuTools->addAction(mnuConfigureDatabase);
    // The settings are saved and the labels refreshed whenever ShowDatabaseWindow returns, whether
    // or not another database was chosen.
    handle(mnuConfigureDatabase, &QAction::triggered, "mnuConfigureDatabase_Click", [this] {
        ShowDatabaseWindow(this);
        SaveINIValues();
        showDatabaseLabels();
    });
    handle(ui->mnuReleaseContents, &QAction::triggered, "mnuReleaseContents_Click", [this] { openDocument(QStringLiteral("RELEASE.PDF")); });
    handle(ui->mnuDocument, &QAction::triggered, "mnuDocument_Click",
           [this] { openDocument(app().program.ProgramName + QStringLiteral(".PDF")); });
    wireStandardMenus();
    SetHelpTopic(this, MainMenuHelpTopic);

    Guarded(objectName() + QStringLiteral(":FormLoad"), [this] {
        ProgramValues &p = app().program;
        BusyCursor();
        setMessageTitle(QStringLiteral("Main Menu"));
        rtnFormSetup(this, 1);
        rtnStatusMessage(this, QStringLiteral("Initializing Program..."));
        // LoadButtons only makes controls visible and never hides one, so a calculator without an
        // active row keeps the state the form and its setup gave it.
        LoadButtons(objectName());
        // CountReports has no guard of its own; an error thrown by its query falls to the guard
        // around this block.
        const bool reports = CountReports(objectName()) != 0;
        // The separator mnuD1 goes with the two entries, so that no lone line is left in the menu.
        for (QAction *entry : {ui->mnuD1, ui->mnuPrintSetup, ui->mnuReports})
            entry->setVisible(reports);
        ui->cmdReport->setVisible(reports);
        ui->lblDescription_8->setText(QStringLiteral("Print Reports"));
        ui->lblDescription_8->setVisible(true);
        ui->lblDescription_9->setText(QStringLiteral("Exit ") + p.ProgramTitle);
        ui->lblDescription_9->setVisible(true);
        ui->cmdExit->setToolTip(ui->lblDescription_9->text());
        if (loadSteps)
            p.MsgResponse = short(loadSteps->autoUpdateStartup(ui->mnuAutoUpdate));
        ui->mnuReleaseContents->setVisible(FileExists(p.ProgramFolder, QStringLiteral("RELEASE.PDF")));
        ui->mnuDocument->setVisible(FileExists(p.ProgramFolder, p.ProgramName + QStringLiteral(".PDF")));
        ui->mnuSupport->setVisible(!app().settings.TechSupportEmail.isEmpty());
        ClearFormFields(this, 0);
        EnableDisableFormFields(this, false, 0, false);
        DefaultCursor();
        app().log.ErrorLogCopy = errorLogCopyPath();
        // Comes after the buttons and entries are settled. Its answer replaces that of the update
        // step in MsgResponse.
        if (loadSteps)
            p.MsgResponse = short(loadSteps->troubleReportOffer());
        rtnStatusMessage(this, QString(""));
    });
    showDatabaseLabels();
    // Installed last, so the layers below reach this window through the pointer only after its
    // load block has run.
    app().installed.mainWindow = this;
}

MainMenu::~MainMenu()
{
    // Another main menu may have installed itself since; its pointer must stay.
    if (app().installed.mainWindow == this)
        app().installed.mainWindow = nullptr;
}

void MainMenu::LoadButtons(const QString &formName)
{
    Guarded(objectName() + QStringLiteral(":LoadButtons"), [&] {
        // The window's name goes in as a parameter, never as SQL text.
        Recordset rs = WorkingDatabase().query(QStringLiteral("SELECT * FROM Buttons ") + QStringLiteral("WHERE FormName = ? ")
                                                        + QStringLiteral("AND IsActive = TRUE ") + QStringLiteral("ORDER BY Index"),
                                                    {formName});
        rs.moveFirst();
        for (; !rs.eof(); rs.moveNext()) {
            // Index ties a row to its three controls: a row with Index 3 fills lblDescription_3
            // and cmdExecute_3 and shows mnuExecute_3.
            const int n = rs.field(QStringLiteral("Index")).toInt();
            auto *label = qobject_cast<QLabel *>(Control(this, QStringLiteral("lblDescription"), n));
            auto *button = qobject_cast<QToolButton *>(Control(this, QStringLiteral("cmdExecute"), n));
            auto *entry = findChild<QAction *>(QStringLiteral("mnuExecute_%1").arg(n));
            // One missing control of the three stops the loading. As the rows come in the order of
            // Index, those with lower numbers are already on show by then.
            if (!label || !button || !entry)
                throw AppError(340, QStringLiteral("Control array element '%1' doesn't exist").arg(n));
            label->setText(rs.field(QStringLiteral("Description")).toString());
            button->setText(rs.field(QStringLiteral("ButtonCaption")).toString());
            button->setToolTip(rs.field(QStringLiteral("ToolTipText")).toString());
            label->setVisible(true);
            button->setVisible(true);
            entry->setVisible(true);
        }
        rs.close();
    });
}

short MainMenu::CountReports(const QString &formName)
{
    Recordset rs = WorkingDatabase().query(QStringLiteral("SELECT COUNT (ReportName) as RCNT FROM REPORTS ")
                                                    + QStringLiteral("WHERE ReportForm = ? ") + QStringLiteral("AND IsActive = TRUE"),
                                                {formName});
    // A COUNT without grouping gives exactly one row, 0 when nothing matches, so no test for the
    // end is needed. Rows whose ReportName is null are not counted.
    rs.moveFirst();
    return short(rs.field(QStringLiteral("RCNT")).toInt());
}

void MainMenu::execute(int number)
{
    // For an unregistered number value() gives an empty function and adds nothing to the table.
    const auto open = calculators().value(number);
    if (!open) {
        rtnMenuUnavailable();
        return;
    }
    FormWindow *window = open();
    // An opening function may return null, and then nothing is shown.
    if (window)
        window->show();
}

void MainMenu::bringToFront()
{
    // show() alone would leave a minimised window minimised; for a hidden one it is enough.
    if (isMinimized())
        showNormal();
    else
        show();
    // raise() changes only the stacking order, while activateWindow() asks for the keyboard, so
    // both are needed.
    raise();
    activateWindow();
}

void MainMenu::showMainWindow()
{
    bringToFront();
}

void MainMenu::hideMainWindow()
{
    // The window is hidden and not closed: it stays installed, and showMainWindow can bring it
    // back.
    hide();
}

void MainMenu::activate()
{
    ErrorBoundary(IgnoreError, [this] {
        app().program.MessageTitle = QStringLiteral("Main Menu ");
        rtnStatusMessage(this, QStringLiteral("Select a Function"));
        DefaultCursor();
    });
}

bool MainMenu::event(QEvent *event)
{
    // Posted so that the base class finishes the activation first. With this window as the timer's
    // context, the call is dropped if the window is destroyed before it runs.
    if (event->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, [this] { runHandler("Form_Activate", [this] { activate(); }); });
    return FormWindow::event(event);
}

void MainMenu::userClose()
{
    // Closing the window from its title bar takes the same way out as the Exit button.
    ProgramExit();
}

void MainMenu::paintEvent(QPaintEvent *event)
{
    FormWindow::paintEvent(event);
    // The start-up benchmark's mode: end once the main menu has painted.
    static const bool benchmark = StartupBenchMode();
    if (!benchmark)
        return;
    MainMenuPainted();
    if (!StartupBenchWaitsForInput()) {
        // Posted because the program must not be taken down from inside a paint event.
        QTimer::singleShot(0, this, [this] { runHandler("Form_Paint", [] { ProgramExit(); }); });
        return;
    }
    // The benchmark's input mode: the first click or key that reaches the
    // program proves its window answers; then it ends.
    static bool watching = false;
    // Painting repeats, and each further filter would have its own flag and write the line again.
    if (watching)
        return;
    watching = true;
    auto *watch = new FirstInputEnds(this);
    // Installed on the application and not on this window, so that input to child widgets and
    // other windows counts too.
    qApp->installEventFilter(watch);
}

void MainMenu::openDocument(const QString &file)
{
    const ProgramValues &p = app().program;
    // The message below appears only when the document could not be opened.
    if (rtnOpenWithAssociation(QStringLiteral("PDF"), FindFile(p.ProgramFolder, file), true))
        return;
    app().program.MessageText = QStringLiteral("Adobe Acrobat Reader (r) is required to view these document files") + QLatin1Char('\n')
                                + QStringLiteral("the lastest version may be downloaded from Adobe's web site (")
                                + QString::fromUtf8(build::PdfViewerWebsite) + QStringLiteral(").") + QLatin1Char('\n');
    MsgBox(app().program.MessageText, Msg::Information, p.MessageTitle);
}

void MainMenu::showDatabaseLabels()
{
    // Copies the shared label texts as they stand, so whoever changes the database must update
    // them before calling this.
    ui->lblDatabase_0->setText(app().databaseLabels.kind);
    ui->lblDatabase_1->setText(app().databaseLabels.location);
}

}  // namespace kv
