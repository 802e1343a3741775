/*
 * Runs the window for a zener diode regulator. Calculate passes five typed values and the
 * tolerance to SolveZener, applyOutcome shows the outcome, and the schematic is redrawn with
 * values only when numbers came back. The txtIzm box is set up as a number field like the entries
 * but is not among the values handed over. Switching the sample data on or off replaces those five
 * entries and empties the R1 and C1 results, so that old figures do not stay beside new entries.
 */
#include "windows/frmZener.h"

#include "calc/Zener.h"
#include "core/ErrorHandler.h"
#include "core/NumberFormat.h"
#include "core/ProgramValues.h"
#include "forms/FieldHelpers.h"
#include "forms/FieldMetadata.h"
#include "forms/FieldState.h"
#include "forms/FormSetup.h"
#include "windows/Pictures.h"
#include "windows/Printouts.h"
#include "ui_frmZener.h"

#include <QAction>

namespace kv {

namespace {

const QString Schematic = QStringLiteral(":/schematics/Zener.svg");

}  // namespace

frmZener::frmZener(QWidget *parent) : FormWindow(parent), ui(std::make_unique<Ui::frmZener>())
{
    Guarded(QStringLiteral("frmZener:Form_Load"), [this] {
        ui->setupUi(this);
        beginCalculatorLoad(QStringLiteral("Calculate Zener Diode Regulator Values"));
        setUpCalculatorToolbar([this] { ShowPrintout(ZenerPrintout(*this)); });
        LoadTolerances();
        SetFormDefaults();

        for (QLineEdit *entry : {ui->txtVcc, ui->txtVz, ui->txtWz, ui->txtImin, ui->txtImax, ui->txtIzm})
            SetNumberEntry(entry);
        LineUpGrids({ui->entriesLayout, ui->resultsLayout});

        wireField(ui->chkSample, QStringLiteral("Use Sample Data"));
        wireField(ui->txtVcc, QStringLiteral("Enter Power Supply Voltage"));
        wireField(ui->txtVz, QStringLiteral("Enter Zener Diode Voltage"));
        wireField(ui->txtWz, QStringLiteral("Enter Zener Diode Wattage (ma)"));
        wireField(ui->txtImin, QStringLiteral("Enter Minimum Load Current (ma"));
        wireField(ui->txtImax, QStringLiteral("Enter Maximum Load Current (ma"));
        wireField(ui->txtIzm, {}, OnFocus::SelectOnly);
        wireField(ui->txtR1, QStringLiteral("Calculated R1 Resistor Value"));
        wireField(ui->txtR1Watts, QStringLiteral("Minimum R1 Wattage Value"));
        wireField(ui->txtC1, QStringLiteral("Minimum C1 Capacitance Value"));
        wireField(ui->txtC1WVDC, QStringLiteral("Minimum C1 Working Voltage"));
        wireStandardMenus();
        pressOnEnter(ui->cmdCalculate);

        // The calculation has no handler of its own: a failure ends it quietly.
        handle(ui->cmdCalculate, &QPushButton::clicked, "cmdCalculate_Click", [this] {
            if (ValidFields(this, 0))
                ErrorBoundary(IgnoreError, [this] { rtnCalculateZener(); });
        });
        // toggled also fires when the box is set in code, so a setChecked that changes its state
        // would rewrite the entries and empty the results.
        handle(ui->chkSample, &QCheckBox::toggled, "chkSample_Click", [this] { sampleData(ui->chkSample->isChecked()); });

        ShowSchematic(ui->imgSchematic, Schematic, {});
        endCalculatorLoad({ui->txtR1, ui->txtR1Watts, ui->txtC1, ui->txtC1WVDC});
    });
}

frmZener::~frmZener() = default;

void frmZener::LoadTolerances()
{
    ui->cboTolerance->clear();
    // The percentage is stored with each row, and rtnCalculateZener reads it back from there as a
    // whole number.
    for (const ZenerTolerance &tolerance : ZenerTolerances())
        ui->cboTolerance->addItem(tolerance.text, tolerance.percent);
}

void frmZener::SetFormDefaults()
{
    app().form.FormMode[0] = 1;
    EnableDisableFormFields(this, true, 0, false);
    ui->mnuPrint->setEnabled(true);
    if (auto *print = findChild<QAction *>(QStringLiteral("Toolbar1_print")))
        print->setEnabled(true);
    // This needs the rows that LoadTolerances adds, so the constructor calls that method first.
    SetComboElement(ui->cboTolerance, 0, 0);
}

void frmZener::rtnCalculateZener()
{
    ZenerInput in;
    in.vccText = ui->txtVcc->text();
    in.vzText = ui->txtVz->text();
    in.wzText = ui->txtWz->text();
    in.iminText = ui->txtImin->text();
    in.imaxText = ui->txtImax->text();
    in.tolerance = GetComboValue(ui->cboTolerance).toInt();
    const Outcome outcome = SolveZener(in, DbCatalogue());
    applyOutcome(outcome);
    // An outcome without numbers leaves the schematic as it was.
    if (!outcome.numbers.isEmpty())
        ShowSchematic(ui->imgSchematic, Schematic, ZenerSchematicValues(outcome));
}

void frmZener::sampleData(bool checked)
{
    // The two lists are matched by position: 9.1 at index 1 goes to txtVz, 1000 at index 2 to
    // txtWz. A field added here needs its value at the same place in the sample list, which would
    // otherwise be read past its end.
    const QList<QLineEdit *> entries = {ui->txtVcc, ui->txtVz, ui->txtWz, ui->txtImin, ui->txtImax};
    const QList<float> sample = {12, 9.1f, 1000, 50, 100};
    for (int i = 0; i < entries.size(); ++i)
        entries[i]->setText(checked ? NumberText(sample[i]) : QString());
    for (QLineEdit *result : {ui->txtR1, ui->txtR1Watts, ui->txtC1, ui->txtC1WVDC})
        result->clear();
    ShowSchematic(ui->imgSchematic, Schematic, {});
}

}  // namespace kv
