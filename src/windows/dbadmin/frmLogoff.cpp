/*
 * Warns the user, counts down, and ends in rtnLogoff unless the local database is chosen first.
 * The countdown, the Logoff button and the window frame all stop the timer before logging off, so
 * no later tick can start a second logoff. The outcome reaches the rest of the program through
 * MsgResponse: 0 after a logoff, -1 after the switch to the local database.
 */
#include "windows/dbadmin/frmLogoff.h"

#include "core/ControlDatabase.h"
#include "core/ErrorHandler.h"
#include "core/NumberFormat.h"
#include "core/ProgramValues.h"
#include "core/Startup.h"
#include "forms/FieldHelpers.h"
#include "ui_frmLogoff.h"

#include <QEventLoop>
#include <QPointer>

namespace kv {

namespace {

constexpr int LogoffMilliseconds = 30000;
constexpr int TickMilliseconds = 1000;

}  // namespace

frmLogoff::frmLogoff(QWidget *parent) : FormWindow(parent), ui(std::make_unique<Ui::frmLogoff>())
{
    Guarded(QStringLiteral("frmLogoff:Form_Load"), [this] {
        ui->setupUi(this);
        setMessageTitle(QStringLiteral("Logoff Warning"));
        setWindowTitle(QStringLiteral("Logoff Warning"));
        setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
        QFont font = ui->lblMessage->font();
        font.setPointSizeF(9.75);
        ui->lblMessage->setFont(font);
        adjustSize();
        setFixedSize(sizeHint());
        rtnCenterForm(this);
        // The bar counts milliseconds from 0 to 30000, and at 1000 a tick it is full on the 30th.
        ui->ProgressBar1->setRange(0, LogoffMilliseconds);
        ui->ProgressBar1->setValue(0);
        m_timer.setInterval(TickMilliseconds);
        handle(&m_timer, &QTimer::timeout, "Timer1_Timer", [this] { tick(); });
        handle(ui->cmdLogoff, &QPushButton::clicked, "cmdLogoff_Click", [this] { logoffClicked(); });
        handle(ui->cmdLocalDB, &QPushButton::clicked, "cmdLocalDB_Click", [this] { localDatabaseClicked(); });
        pressOnEnter(ui->cmdLogoff);
        pressOnEnter(ui->cmdLocalDB);
        ErrorBoundary(IgnoreError, [] { rtnCloseAll(); });
        const ProgramValues &p = app().program;
        ui->lblMessage->setText(p.MessageText + p.ProgramTitle + QStringLiteral(" will terminate automatically in ")
                                + FormatNumber(LogoffMilliseconds / 1000, QStringLiteral("#,##0")) + QStringLiteral(" seconds."));
        ui->cmdLocalDB->setVisible(app().reports.CurrentUserLevel == 9);
        m_timer.start();
    });
}

frmLogoff::~frmLogoff() = default;

void frmLogoff::tick()
{
    // QProgressBar ignores a value above its maximum, so the interval must divide the range
    // evenly. With 7000 the step from 28000 to 35000 would be dropped and the end never reached.
    ui->ProgressBar1->setValue(ui->ProgressBar1->value() + m_timer.interval());
    if (ui->ProgressBar1->value() >= ui->ProgressBar1->maximum()) {
        m_timer.stop();
        rtnLogoff();
    }
}

void frmLogoff::logoffClicked()
{
    m_timer.stop();
    rtnLogoff();
}

void frmLogoff::localDatabaseClicked()
{
    m_timer.stop();
    ui->ProgressBar1->setValue(0);
    OpenControlDatabase();
    // Set before unloading, so it is in place when ShowLogoffWindow returns.
    app().program.MsgResponse = -1;
    unload();
}

void frmLogoff::userClose()
{
    m_timer.stop();
    rtnLogoff();
}

void rtnLogoff()
{
    // Each step has its own boundary, so an error in one does not keep the next from running.
    ErrorBoundary(IgnoreError, [] { rtnCloseAll(); });
    ErrorBoundary(IgnoreError, [] { rtnCloseConnection(); });
    ErrorBoundary(IgnoreError, [] { FormWindow::unloadAll(); });
    // Comes last, so nothing run while windows unload can overwrite it.
    app().program.MsgResponse = 0;
}

void ShowLogoffWindow()
{
    ShowModalWindow(new frmLogoff);
}

}  // namespace kv
