/*
 * Looks up the catalogue capacitors near a value that a calling window writes into a locked field.
 * Activating the window queues activated(), which runs ShowStandardCapacitors(): the rows are
 * hidden, searched for in the working database and shown again. The value has to be in the field
 * by then, since the search reads its text. With no row to show, the window gives one message and
 * unloads itself.
 */
#include "windows/frmCapacitors.h"

#include "windows/frmParts.h"

#include "core/WorkingConnection.h"
#include "core/ErrorHandler.h"
#include "core/ProgramValues.h"
#include "forms/FieldState.h"
#include "forms/FormSetup.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "ui_frmCapacitors.h"

#include <QAction>
#include <QEvent>

namespace kv {

namespace {

// The field colour of a value the calling window gave (&H00FFFFC0&).
const QColor GivenValueColor(0xC0, 0xFF, 0xFF);

}  // namespace

frmCapacitors::frmCapacitors(QWidget *parent) : FormWindow(parent), ui(std::make_unique<Ui::frmCapacitors>())
{
    Guarded(QStringLiteral("frmCapacitors:Form_Load"), [this] {
        ui->setupUi(this);
        beginLoad(QStringLiteral("Display Standard Capacitor Values"), 0);
        m_rows.bind(this, QStringLiteral("txtCapacitor"), QStringLiteral("fraCapacitor"));
        FillBandLegend(ui->fraBandColors);
        SetLocked(ui->txtCalculatedCapacitor, true);
        SetBackColor(ui->txtCalculatedCapacitor, GivenValueColor);
        wireStandardMenus();
        handle(ui->mnuParts, &QAction::triggered, "mnuParts_Click", [this] { OpenPartsWindow(this, PartsTable::Capacitors); });
        HideCapacitorRows();
        endLoad();
    });
}

frmCapacitors::~frmCapacitors() = default;

void frmCapacitors::setSpecifiedValue(const QString &text)
{
    ui->txtCalculatedCapacitor->setText(text);
}

void frmCapacitors::HideCapacitorRows()
{
    m_rows.hideAll();
}

bool frmCapacitors::ShowStandardCapacitors()
{
    bool shown = false;
    HideCapacitorRows();
    // An error in here leaves shown at false and the rows hidden above, so activated() handles a
    // failed query like an empty result.
    ErrorBoundary(IgnoreError, [&] {
        const double specified = SpecifiedValue(ui->txtCalculatedCapacitor->text(), StandardPart::Capacitor);
        const QList<StandardRow> rows = FindStandardRows(WorkingDatabase(), StandardPart::Capacitor, specified);
        m_rows.show(rows);
        shown = !rows.isEmpty();
    });
    return shown;
}

void frmCapacitors::changeEvent(QEvent *event)
{
    FormWindow::changeEvent(event);
    // Queued, so the search and the message box it may open run after the activation event has
    // been dealt with, not inside it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QMetaObject::invokeMethod(this, [this] { activated(); }, Qt::QueuedConnection);
}

void frmCapacitors::activated()
{
    // Once the window has said that nothing was found it is on its way out.
    if (m_leaving || !isVisible() || unloadingFromProgram())
        return;
    runHandler("Form_Activate", [this] {
        const bool found = ShowStandardCapacitors();
        ProgramValues &p = app().program;
        // MsgResponse first carries the search result; when nothing is found, the answer of the
        // message box replaces the 0.
        p.MsgResponse = found ? -1 : 0;
        if (found)
            return;
        // Set before the message box opens: closing the box activates this window again, and
        // without the flag that would search and report a second time.
        m_leaving = true;
        p.MessageText = QStringLiteral("Unable to locate a Standard Capacitor for the specified value");
        p.MsgResponse = MsgBox(p.MessageText, Msg::Information, messageTitle());
        returnToMainMenu();
    });
}

void frmCapacitors::returnToMainMenu()
{
    ErrorBoundary(IgnoreError, [this] {
        DefaultCursor();
        unload();
    });
}

}  // namespace kv
