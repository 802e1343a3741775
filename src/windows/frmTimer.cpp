/*
 * Runs the window for astable 555 timer calculations. The chosen type decides which boxes are
 * entries and which are results; Calculate then gathers their texts into a TimerInput, SolveTimer
 * works on it with the catalogue, and applyOutcome shows what came back. For type 3 the capacitor
 * comes from a list that is refilled when the frequency box loses focus, and m_search keeps the
 * request behind the figures on show. The limits in m_range must be loaded before the list or a
 * calculation uses them.
 */
#include "windows/frmTimer.h"

#include "core/ErrorHandler.h"
#include "core/NumberFormat.h"
#include "core/ProgramValues.h"
#include "forms/FieldHelpers.h"
#include "forms/FieldMetadata.h"
#include "forms/FieldState.h"
#include "forms/FormSetup.h"
#include "windows/Pictures.h"
#include "windows/Printouts.h"
#include "ui_frmTimer.h"

#include <QAction>

namespace kv {

namespace {

const QString Schematic = QStringLiteral(":/schematics/Timer.svg");

// Field states: an entry, or a result the user cannot type into.
constexpr int Entry = 0;
constexpr int Result = 3;

}  // namespace

frmTimer::frmTimer(QWidget *parent) : FormWindow(parent), ui(std::make_unique<Ui::frmTimer>())
{
    Guarded(QStringLiteral("frmTimer:Form_Load"), [this] {
        ui->setupUi(this);
        beginCalculatorLoad(QStringLiteral("Astable 555 Timer Calculations"));
        setUpCalculatorToolbar([this] { ShowPrintout(TimerPrintout(*this)); });
        LoadCalculationTypes();
        LoadTimerLimits();

        for (QLineEdit *entry : {ui->txtHz, ui->txtC1, ui->txtR1, ui->txtR2, ui->txtDuty, ui->txtTolerance})
            SetNumberEntry(entry);
        ui->cboCapacitors->hide();
        LineUpGrids({ui->entriesLayout, ui->resultsLayout});

        wireTypeAhead(ui->cboCalculationType, QStringLiteral("Select Desired Calculation"));
        wireField(ui->chkSample, {}, OnFocus::StatusOnly);
        wireField(ui->txtHz, QStringLiteral("Frequency of Waveform"));
        wireField(ui->txtC1);
        wireTypeAhead(ui->cboCapacitors, QStringLiteral("Select a standard Capacitor"));
        wireField(ui->txtR1, QStringLiteral("Timer Resistor R1"));
        wireField(ui->txtR2, QStringLiteral("Timer Resistor R2"));
        wireField(ui->txtDuty, QStringLiteral("Duty Cycle of Waveform"));
        wireField(ui->txtTolerance, QStringLiteral("Maximum Allowed Deviation"));
        wireField(ui->txtTimeHigh, QStringLiteral("Time in High State (seconds)"));
        wireField(ui->txtTimeLow, QStringLiteral("Time in Low State (seconds)"));
        wireField(ui->txtPeriod, QStringLiteral("Cycle Period in Seconds"));
        wireStandardMenus();
        pressOnEnter(ui->cmdCalculate);

        handle(ui->cboCalculationType, &QComboBox::activated, "cboCalculationType_Click", [this] { calculationTypeChosen(); });
        // The calculation has no handler of its own: a failure ends it quietly.
        handle(ui->cmdCalculate, &QPushButton::clicked, "cmdCalculate_Click", [this] {
            if (ValidFields(this, 0))
                ErrorBoundary(IgnoreError, [this] { rtnCalculateTimer(calculationType()); });
        });
        // The activated signal comes only from a user's choice, so sampleData, which selects a row
        // in code, sets the hidden C1 box itself.
        handle(ui->cboCapacitors, &QComboBox::activated, "cboCapacitors_Click",
               [this] { ui->txtC1->setText(ui->cboCapacitors->currentText()); });
        // Clearing the box in code fires toggled too, as calculationTypeChosen does, so only a
        // checked box may fill in the samples; otherwise the fields just emptied would be filled
        // again.
        handle(ui->chkSample, &QCheckBox::toggled, "chkSample_Click", [this] {
            if (ui->chkSample->isChecked())
                sampleData();
        });

        ShowSchematic(ui->imgSchematic, Schematic, {});
        endCalculatorLoad({ui->txtTimeHigh, ui->txtTimeLow, ui->txtPeriod});
        // No choice by the user has run this yet, so it is called once by hand to bring the
        // fields, the C1 box or list and the Calculate button into a matching state.
        calculationTypeChosen();
    });
}

// Defined here because the unique_ptr needs the complete Ui::frmTimer, which the header only
// declares.
frmTimer::~frmTimer() = default;

void frmTimer::LoadCalculationTypes()
{
    ui->cboCalculationType->clear();
    for (const TimerCalculationType &type : TimerCalculationTypes())
        ui->cboCalculationType->addItem(type.text, type.code);
    // Qt selects the first row by itself when an empty list is filled; this takes that choice away
    // so that the user has to make one.
    ui->cboCalculationType->setCurrentIndex(-1);
}

void frmTimer::LoadTimerLimits()
{
    app().form.FormMode[0] = 1;
    EnableDisableFormFields(this, true, 0, false);
    ui->mnuPrint->setEnabled(true);
    if (auto *print = findChild<QAction *>(QStringLiteral("Toolbar1_print")))
        print->setEnabled(true);
    // Without a usable row every range is empty and every entry is refused.
    m_range = TimerRangeOf(DbCatalogue().timerLimits()).value_or(TimerRange());
    ui->lblDuty->setText(TimerRangeCaption(m_range.dutyMin, m_range.dutyMax));
    ui->lblTolerance->setText(TimerRangeCaption(m_range.toleranceMin, m_range.toleranceMax));
}

void frmTimer::LoadCapacitorChoices()
{
    // Only type 3 picks from the list, and a text of fewer than two characters leaves it
    // untouched: "10" refills it, an empty box does not.
    if (calculationType() != 3 || ui->txtHz->text().size() <= 1)
        return;
    ui->lblC1->setText(QStringLiteral("MFD"));
    ui->cboCapacitors->clear();
    for (const double value : TimerCapacitorChoices(ui->txtHz->text(), m_range, DbCatalogue()))
        ui->cboCapacitors->addItem(TimerCapacitorText(value));
    ui->cboCapacitors->setCurrentIndex(-1);
}

void frmTimer::rtnCalculateTimer(int type)
{
    TimerInput in;
    in.type = type;
    in.hzText = ui->txtHz->text();
    in.c1Text = type == 3 ? ui->cboCapacitors->currentText() : ui->txtC1->text();
    in.r1Text = ui->txtR1->text();
    in.r2Text = ui->txtR2->text();
    in.dutyText = ui->txtDuty->text();
    in.toleranceText = ui->txtTolerance->text();
    in.range = m_range;
    // A type 3 result overwrites its own inputs. Say 1000 with tolerance 5 was asked and the boxes
    // now show 998 and 0.2: pressing Calculate again with both untouched restores 1000 and 5, so
    // the search does not start from its own answer. Editing either box makes both typed texts
    // count.
    if (type == 3 && m_search && in.hzText == m_search->hzShown && in.toleranceText == m_search->toleranceShown) {
        in.hzText = m_search->hzAsked;
        in.toleranceText = m_search->toleranceAsked;
    }
    const Outcome outcome = SolveTimer(in, DbCatalogue());
    applyOutcome(outcome);
    m_search.reset();
    // The boxes are read after applyOutcome, when they hold the figures shown, while the input
    // still holds those asked for. Without numbers m_search stays empty.
    if (type == 3 && !outcome.numbers.isEmpty())
        m_search = SearchRequest{in.hzText, in.toleranceText, ui->txtHz->text(), ui->txtTolerance->text()};
    if (!outcome.numbers.isEmpty())
        ShowSchematic(ui->imgSchematic, Schematic, TimerSchematicValues(outcome));
}

void frmTimer::lostFocus(QWidget *field)
{
    if (field == ui->txtHz)
        runHandler("txtHz_LostFocus", [this] { LoadCapacitorChoices(); });
}

int frmTimer::calculationType() const
{
    return GetComboValue(ui->cboCalculationType).toInt();
}

void frmTimer::calculationTypeChosen()
{
    const int type = calculationType();
    // The boxes are emptied one by one: the window's field rules list the
    // type list too, which must keep the type just chosen.
    for (QLineEdit *box : {ui->txtHz, ui->txtC1, ui->txtR1, ui->txtR2, ui->txtDuty, ui->txtTolerance, ui->txtTimeHigh,
                           ui->txtTimeLow, ui->txtPeriod})
        box->clear();
    ui->cboCapacitors->clear();
    ui->chkSample->setChecked(false);
    ui->lblC1->setText(QStringLiteral("MFD"));
    ShowSchematic(ui->imgSchematic, Schematic, {});

    QList<QWidget *> entries, results;
    // Each case puts all six entry boxes in one list or the other; a box left out would keep the
    // state the previous type gave it.
    switch (type) {
    case 1:
        entries = {ui->txtC1, ui->txtR1, ui->txtR2};
        results = {ui->txtHz, ui->txtTolerance, ui->txtDuty};
        break;
    case 2:
        entries = {ui->txtHz, ui->txtR2, ui->txtDuty};
        results = {ui->txtC1, ui->txtR1, ui->txtTolerance};
        break;
    case 3:
        entries = {ui->txtHz, ui->cboCapacitors, ui->txtTolerance, ui->txtDuty, ui->txtC1};
        results = {ui->txtR1, ui->txtR2};
        break;
    default:
        results = {ui->txtHz, ui->txtC1, ui->txtR1, ui->txtR2, ui->txtDuty, ui->txtTolerance};
        break;
    }
    for (QWidget *field : entries)
        rtnEnableDisableField(this, field, Entry);
    for (QWidget *field : results) {
        rtnEnableDisableField(this, field, Result);
        // What the chosen type works out looks like every other result;
        // without a type nothing is worked out and the boxes look disabled.
        if (type >= 1 && type <= 3)
            SetBackColor(field, ResultBackColor());
    }
    ui->txtC1->setVisible(type != 3);
    ui->cboCapacitors->setVisible(type == 3);
    ui->cmdCalculate->setEnabled(type >= 1 && type <= 3);
}

void frmTimer::sampleData()
{
    switch (calculationType()) {
    case 1:
        ui->txtC1->setText(QStringLiteral("5"));
        ui->txtR1->setText(QStringLiteral("1000"));
        ui->txtR2->setText(QStringLiteral("1000"));
        break;
    case 2:
        ui->txtHz->setText(QStringLiteral("1000"));
        ui->txtR2->setText(QStringLiteral("1000"));
        ui->txtDuty->setText(NumberText(50.1f));
        break;
    case 3:
        ui->txtHz->setText(QStringLiteral("1000"));
        ui->txtC1->setText(NumberText(0.0015f));
        // This reads the frequency box, so that must be filled first; the refill also drops any
        // selection, so the sample capacitor is picked afterwards.
        LoadCapacitorChoices();
        // Both texts come from TimerCapacitorText, so they match exactly; a value missing from the
        // list gives -1, which selects nothing.
        ui->cboCapacitors->setCurrentIndex(ui->cboCapacitors->findText(TimerCapacitorText(0.0015)));
        ui->txtTolerance->setText(QStringLiteral("5"));
        ui->txtDuty->setText(QStringLiteral("51"));
        break;
    default:
        break;
    }
}

}  // namespace kv
