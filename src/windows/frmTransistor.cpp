/*
 * Runs the window that works out a common emitter amplifier. Calculate hands the transistor type
 * and the six typed values to SolveAmplifier as an AmplifierInput, applyOutcome puts the outcome
 * in the window, and showSchematic then redraws the circuit from the boxes themselves. The drawing
 * therefore depends on what the boxes hold and has to be redrawn after a calculation has changed
 * them. The sample data fills or empties the entries and leaves the calculating to the user.
 */
#include "windows/frmTransistor.h"

#include "calc/Amplifier.h"
#include "core/ErrorHandler.h"
#include "core/ProgramValues.h"
#include "forms/FieldHelpers.h"
#include "forms/FieldMetadata.h"
#include "forms/FieldState.h"
#include "forms/FormSetup.h"
#include "windows/Pictures.h"
#include "windows/Printouts.h"
#include "ui_frmTransistor.h"

namespace kv {

namespace {

const QString Schematic = QStringLiteral(":/schematics/Amplifier.svg");

}  // namespace

frmTransistor::frmTransistor(QWidget *parent) : FormWindow(parent), ui(std::make_unique<Ui::frmTransistor>())
{
    Guarded(QStringLiteral("frmTransistor:Form_Load"), [this] {
        ui->setupUi(this);
        beginCalculatorLoad(QStringLiteral("Calculate Common Emitter Amplifier Values"));
        setUpCalculatorToolbar([this] { ShowPrintout(AmplifierPrintout(*this)); });
        for (QLineEdit *entry : {ui->txtVcc, ui->txtImpedanceIn, ui->txtImpedanceOut, ui->txtBeta, ui->txtHzLow, ui->txtGain})
            SetNumberEntry(entry);
        LineUpGrids({ui->entriesLayout, ui->resultsLayout});

        wireTypeAhead(ui->cboTransistorType, QStringLiteral("Select Transistor Type"));
        const std::pair<QLineEdit *, const char *> statusTexts[] = {
            {ui->txtBeta, "Transistor Beta"},
            {ui->txtVcc, "Power Supply Voltage (Vcc)"},
            {ui->txtImpedanceIn, "Input Impedance"},
            {ui->txtImpedanceOut, "Output Inpedance"},
            {ui->txtHzLow, "Minimum Pass Frequency"},
            {ui->txtGain, "Desired Gain"},
            {ui->txtR1, "Bias Resistor R1"},
            {ui->txtR2, "Bias Resistor R2"},
            {ui->txtR3, "Collector Resistor R3"},
            {ui->txtR4, "Emitter Resistor R4"},
            {ui->txtC1, "Input Capacitor C1"},
            {ui->txtC2, "Output Capacitor C2"},
            {ui->txtC3, "Emitter Bypass Capacitor C3"},
            {ui->txtGainC3, "Gain Provided by C3"},
            {ui->txtVc, "Voltage Drop Across R3 (Vc)"},
            {ui->txtIc, "Collector Current (Ic)"},
            {ui->txtVe, "Voltage Drop Across R4 (Ve)"},
            {ui->txtVb, "Minimum Base Voltage (Vb)"},
        };
        for (const auto &[field, text] : statusTexts)
            wireField(field, QLatin1String(text), OnFocus::StatusOnly);
        wireStandardMenus();

        // Unlike toggled, clicked is not sent when code calls setChecked, so only the user's own
        // click fills or empties the entries.
        handle(ui->chkSample, &QCheckBox::clicked, "chkSample_Click", [this] { insertSampleData(ui->chkSample->isChecked()); });
        handle(ui->cmdCalculate, &QPushButton::clicked, "cmdCalculate_Click", [this] {
            if (ValidFields(this, 0))
                ErrorBoundary(IgnoreError, [this] { rtnCalculateAmplifier(); });
        });


        LoadTransistorTypes();
        SetFormDefaults();
        endCalculatorLoad({ui->txtR1, ui->txtR2, ui->txtR3, ui->txtR4, ui->txtC1, ui->txtC2, ui->txtC3, ui->txtGainC3, ui->txtVc,
                           ui->txtIc, ui->txtVe, ui->txtVb});
        showSchematic();
    });
}

frmTransistor::~frmTransistor() = default;

void frmTransistor::LoadTransistorTypes()
{
    ui->cboTransistorType->clear();
    // Each row carries the type's code as its data, and the calculation reads that code back
    // instead of the row's position or text.
    for (const TransistorType &type : TransistorTypes())
        ui->cboTransistorType->addItem(type.text, type.code);
    ui->cboTransistorType->setCurrentIndex(-1);
}

void frmTransistor::SetFormDefaults()
{
    app().form.FormMode[0] = 1;
    EnableDisableFormFields(this, true, 0, false);
    // Printing is switched on after the field rules have run, so that it stays on whatever they
    // did to the menu entry.
    ui->mnuPrint->setEnabled(true);
    if (auto *print = findChild<QAction *>(QStringLiteral("Toolbar1_print")))
        print->setEnabled(true);
    ui->txtBeta->setText(QStringLiteral("0"));
}

void frmTransistor::insertSampleData(bool checked)
{
    const std::pair<QLineEdit *, const char *> sample[] = {{ui->txtVcc, "12"},   {ui->txtImpedanceIn, "1000"}, {ui->txtImpedanceOut, "10000"},
                                                           {ui->txtBeta, "100"}, {ui->txtHzLow, "100"},        {ui->txtGain, "50"}};
    if (checked)
        SetComboElement(ui->cboTransistorType, 2, 0);
    else
        ui->cboTransistorType->setCurrentIndex(-1);
    // Unchecking empties all six entries, beta included, and does not bring back the "0" that
    // SetFormDefaults put there.
    for (const auto &[field, text] : sample)
        field->setText(checked ? QLatin1String(text) : QString());
}

// The typed values are handed over as text, without conversion here; only the transistor type goes
// in as a number.
void frmTransistor::rtnCalculateAmplifier()
{
    AmplifierInput in;
    in.transistorType = GetComboValue(ui->cboTransistorType).toInt();
    in.vcc = ui->txtVcc->text();
    in.impedanceIn = ui->txtImpedanceIn->text();
    in.impedanceOut = ui->txtImpedanceOut->text();
    in.beta = ui->txtBeta->text();
    in.hzLow = ui->txtHzLow->text();
    in.gain = ui->txtGain->text();
    const Outcome outcome = SolveAmplifier(in, DbCatalogue());
    applyOutcome(outcome);
    showSchematic();
}

void frmTransistor::showSchematic()
{
    QMap<QString, QString> values;
    // Cutting off the first three characters turns txtR1 into the key "R1". The object names thus
    // decide the keys of the values handed to the schematic, and renaming a box changes its key.
    for (QLineEdit *field : {ui->txtR1, ui->txtR2, ui->txtR3, ui->txtR4, ui->txtC1, ui->txtC2, ui->txtC3, ui->txtVc, ui->txtVe, ui->txtVb})
        values.insert(field->objectName().mid(3), field->text());
    // Vc is a result, so a filled Vc box stands for a finished calculation. Only then is the
    // supply written, as "12 Volts" for an entry of 12; a supply typed before that is left out of
    // the drawing.
    if (!ui->txtVc->text().isEmpty())
        values.insert(QStringLiteral("Vcc"), ui->txtVcc->text() + QStringLiteral(" Volts"));
    ShowSchematic(ui->imgSchematic, Schematic, values);
}

}  // namespace kv
