/*
 * Solves Ohm's law from the texts of four entry fields. calculate() passes them to SolveOhmsLaw(),
 * has applyOutcome() put the outcome into the window and redraws the schematic from both. Two
 * further fields repeat the current and the power in thousandths, and lostFocus() renews them when
 * the entry beside them is left. reset() empties the fields and the drawing, and the constructor
 * uses it for the starting state.
 */
#include "windows/frmOhms.h"

#include "calc/OhmsLaw.h"
#include "core/ErrorHandler.h"
#include "core/NumberFormat.h"
#include "core/ProgramValues.h"
#include "forms/FieldMetadata.h"
#include "forms/FieldState.h"
#include "forms/FormSetup.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "ui_frmOhms.h"
#include "windows/Pictures.h"

#include <QAction>

namespace kv {

namespace {

const QString Schematic = QStringLiteral(":/schematics/OhmsLaw.svg");

}  // namespace

frmOhms::frmOhms(QWidget *parent) : FormWindow(parent), ui(std::make_unique<Ui::frmOhms>())
{
    Guarded(QStringLiteral("frmOhms:Form_Load"), [this] {
        ui->setupUi(this);
        beginCalculatorLoad(QStringLiteral("Calculate Ohm's Law"));
        LineUpGrids({ui->valuesLayout});
        for (QLineEdit *entry : {ui->txtResistance, ui->txtVoltage, ui->txtCurrent_0, ui->txtPower_0})
            SetNumberEntry(entry);
        // Every field holds the longest result written, 15 figures with sign,
        // point and exponent, whole.
        for (QLineEdit *field : {ui->txtResistance, ui->txtVoltage, ui->txtCurrent_0, ui->txtCurrent_1, ui->txtPower_0,
                                 ui->txtPower_1, ui->txtCapacitorVoltage, ui->txtCapacitance})
            field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("-0.000000000000000E-000")) + 16);
        wireField(ui->txtResistance, QStringLiteral("Enter the resistance in ohms"));
        wireField(ui->txtVoltage, QStringLiteral("Enter the voltage across the resistor in volts"));
        wireField(ui->txtCurrent_0, QStringLiteral("Enter the current through the resistor in amps"));
        wireField(ui->txtPower_0, QStringLiteral("Enter the power in the resistor in watts"));
        wireStandardMenus();
        // The calculation has no handler of its own: a failure ends it quietly.
        handle(ui->cmdCalculate, &QPushButton::clicked, "cmdCalculate_Click", [this] { ErrorBoundary(IgnoreError, [this] { calculate(); }); });
        handle(ui->cmdReset, &QPushButton::clicked, "cmdReset_Click", [this] { reset(); });
        // Runs once the widgets exist and before endCalculatorLoad(), so the window opens in the
        // state that the reset button gives.
        reset();
        endCalculatorLoad({ui->txtCurrent_1, ui->txtPower_1, ui->txtCapacitorVoltage, ui->txtCapacitance});
    });
}

frmOhms::~frmOhms() = default;

void frmOhms::reset()
{
    // The fields are cleared first, so they are empty even if drawing the schematic fails; such an
    // error ends the reset without a message.
    ErrorBoundary(IgnoreError, [this] {
        for (QLineEdit *field : {ui->txtCapacitance, ui->txtCapacitorVoltage, ui->txtResistance, ui->txtVoltage, ui->txtCurrent_0,
                                 ui->txtCurrent_1, ui->txtPower_0, ui->txtPower_1})
            field->clear();
        ShowSchematic(ui->imgSchematic, Schematic, {});
        ui->txtResistance->setFocus();
    });
}

void frmOhms::calculate()
{
    OhmsLawInput in;
    // The texts are passed unparsed, so reading them and deciding which values are given is left
    // to SolveOhmsLaw().
    in.current = ui->txtCurrent_0->text();
    in.power = ui->txtPower_0->text();
    in.resistance = ui->txtResistance->text();
    in.voltage = ui->txtVoltage->text();
    const Outcome outcome = SolveOhmsLaw(in, DbCatalogue());
    applyOutcome(outcome);
    // The input still holds the texts read before applyOutcome() ran, so the drawing gets what was
    // typed even where a field has been rewritten.
    ShowSchematic(ui->imgSchematic, Schematic, OhmsSchematicValues(in, outcome));
}

void frmOhms::lostFocus(QWidget *field)
{
    // The milli fields follow a current or power typed in; an empty one, or one
    // that cannot be read, stays empty.
    const auto follow = [](const QLineEdit *units, Unit unit, QLineEdit *milli) {
        const std::optional<double> value = ReadQuantity(units->text(), unit);
        // The test is on whether a value was read, not on its size, so a typed 0 gives a text too.
        // Example: 0.02 in txtCurrent_0 gives 0.02 * 1000 = 20 in txtCurrent_1.
        milli->setText(value ? NumberText(*value * 1000) : QString());
    };
    if (field == ui->txtCurrent_0)
        follow(ui->txtCurrent_0, OhmsCurrentUnit, ui->txtCurrent_1);
    else if (field == ui->txtPower_0)
        follow(ui->txtPower_0, OhmsPowerUnit, ui->txtPower_1);
}

}  // namespace kv
