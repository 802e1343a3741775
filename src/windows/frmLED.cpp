/*
 * Works out the series resistor of a chosen LED. Choosing an entry loads its row into m_led and
 * renews pictures, pins and data lines; Calculate hands that row and the typed supply voltage to
 * SolveLedResistor() and keeps the numbers in m_values. Toggling the standard parts box rewrites
 * the results from those kept numbers without solving again. A new choice empties m_values, so one
 * LED's numbers are not shown for another.
 */
#include "windows/frmLED.h"

#include "calc/LedResistor.h"
#include "windows/Pictures.h"
#include "calc/StandardValues.h"
#include "windows/StandardWindows.h"
#include "core/ErrorHandler.h"
#include "core/NumberFormat.h"
#include "core/ProgramValues.h"
#include "forms/FieldHelpers.h"
#include "forms/FieldMetadata.h"
#include "forms/FieldState.h"
#include "forms/FormSetup.h"
#include "forms/Help.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "ui_frmLED.h"

#include <QAction>
#include <algorithm>

namespace kv {

namespace {

// Text of nothing but spaces counts as blank too, so such an entry does not bring up the data
// sheet button.
bool blank(const QVariant &value)
{
    return value.isNull() || value.toString().trimmed().isEmpty();
}

}  // namespace

frmLED::frmLED(QWidget *parent) : FormWindow(parent), ui(std::make_unique<Ui::frmLED>())
{
    Guarded(QStringLiteral("frmLED:Form_Load"), [this] {
        ui->setupUi(this);
        beginCalculatorLoad(QStringLiteral("Calculate LED Resistor Values"));
        SetNumberEntry(ui->txtSupplyVoltage);
        LineUpGrids({ui->entryLayout, ui->resultsLayout});
        ui->lstSpecs->clear();
        ui->lblPinouts->clear();
        // A list that cannot be filled stays as it is.
        rtnLoadCombo(ui->cboLED, QStringLiteral("SELECT ID, Description FROM LEDs ORDER BY Description"), QStringLiteral("ID"),
                     QStringLiteral("Description"), QVariant());
        // The pictures' boxes are fixed in the layout; a hidden picture keeps its place.
        for (QLabel *image : {ui->imgCase, ui->imgSchematic}) {
            QSizePolicy policy = image->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            image->setSizePolicy(policy);
            image->hide();
        }
        // The button keeps its room as well, so the layout does not jump when showLed() hides it
        // for an LED without a data sheet.
        QSizePolicy buttonPolicy = ui->cmdDatasheet->sizePolicy();
        buttonPolicy.setRetainSizeWhenHidden(true);
        ui->cmdDatasheet->setSizePolicy(buttonPolicy);

        wireField(ui->cboLED, {}, OnFocus::SelectOnly);
        wireField(ui->txtSupplyVoltage, {}, OnFocus::SelectOnly);
        wireStandardMenus();
        // Connected after the list has been filled, so the filling itself does not run showLed().
        // An index of -1 means that no entry is selected.
        handle(ui->cboLED, &QComboBox::currentIndexChanged, "cboLED_Click", [this] {
            if (ui->cboLED->currentIndex() >= 0)
                showLed();
        });
        // The calculation has no handler of its own: a failure ends it quietly.
        handle(ui->cmdCalculate, &QPushButton::clicked, "cmdCalculate_Click", [this] { ErrorBoundary(IgnoreError, [this] { calculate(); }); });
        handle(ui->chkShowStandard, &QCheckBox::toggled, "chkShowStandard_Click", [this] { showResults(); });
        // The button follows the text itself, so it works for a result from calculate() or
        // showResults() alike and goes grey when showLed() clears the field.
        handle(ui->txtLoadResistor, &QLineEdit::textChanged, "txtLoadResistor_Change",
               [this] { ui->cmdShowResistors->setEnabled(!ui->txtLoadResistor->text().isEmpty()); });
        handle(ui->cmdShowResistors, &QPushButton::clicked, "cmdShowResistors_Click",
               [this] { ShowStandardResistors(this, ui->txtLoadResistor->text()); });
        handle(ui->cmdDatasheet, &QPushButton::clicked, "cmdDatasheet_Click",
               [this] { rtnShellOpen(m_led.value_or(LedRecord{}).webDataSheet.toString(), this); });
        endCalculatorLoad({ui->txtPowerConsumption, ui->txtLoadResistor, ui->txtWatts});
    });
}

frmLED::~frmLED() = default;

void frmLED::openLedRecord(int id)
{
    // A row gone since the list was filled leaves nothing to show.
    m_led.reset();
    // If this lookup throws, m_led is already empty and does not keep the previous LED's row.
    m_led = DbCatalogue().led(id);
}

void frmLED::showLed()
{
    // Another LED: the old resistor must not be taken for it.
    for (QLineEdit *field : {ui->txtLoadResistor, ui->txtPowerConsumption, ui->txtSupplyVoltage, ui->txtWatts})
        field->clear();
    m_values.clear();
    openLedRecord(GetComboValue(ui->cboLED).toInt());
    // An empty record stands in for a missing row, so the steps below still run and replace what
    // the previous LED left on display.
    const LedRecord led = m_led.value_or(LedRecord{});

    ShowPicture(ui->imgSchematic, led.schematic);
    ShowPicture(ui->imgCase, led.caseName);
    ui->cmdDatasheet->setVisible(!blank(led.webDataSheet));

    QString pins;
    // A null style would turn into 0 in toInt() and ask for the pins of a style the row does not
    // name.
    if (!led.caseStyle.isNull()) {
        try {
            pins = GetPinouts(led.caseName.toString(), led.caseStyle.toInt());
        } catch (const AppError &e) {
            // A case without a pin list shows none.
            if (e.number() != err::NoCurrentRow)
                throw;
        }
    }
    // The pin lines end with CR LF; a label breaks its lines at LF.
    ui->lblPinouts->setText(QString(pins).remove(QLatin1Char('\r')).trimmed());

    ui->lstSpecs->clear();
    ui->lstSpecs->addItems(LedSpecLines(led));
}

void frmLED::calculate()
{
    LedInput in;
    // The supply voltage goes in as typed, and without a row volts and amps come from an empty
    // record; judging the input is left to SolveLedResistor().
    in.ledSelected = ui->cboLED->currentIndex() >= 0;
    in.supply = ui->txtSupplyVoltage->text();
    in.showStandard = ui->chkShowStandard->isChecked();
    const LedRecord led = m_led.value_or(LedRecord{});
    in.volts = led.volts;
    in.amps = led.amps;
    const Outcome outcome = SolveLedResistor(in, DbCatalogue());
    // An outcome without numbers keeps the earlier ones, so the standard parts box still has
    // values to write when it is toggled.
    if (!outcome.numbers.isEmpty())
        m_values = outcome.numbers;
    // The fields are written first because showSchematic() reads the results back from them.
    applyOutcome(outcome);
    showSchematic();
}

void frmLED::showSchematic()
{
    // Taken as text from the fields, so the drawing gets the same figures, exact or standard, that
    // the window shows.
    const FieldValues results = {{QStringLiteral("txtLoadResistor"), ui->txtLoadResistor->text()},
                                 {QStringLiteral("txtWatts"), ui->txtWatts->text()}};
    ShowPicture(ui->imgSchematic, m_led.value_or(LedRecord{}).schematic, LedSchematicValues(m_values, results));
}

void frmLED::showResults()
{
    // A key missing from m_values gives 0, so before the first calculation LedResultFields() is
    // called with zeros.
    writeFields(LedResultFields(m_values.value(QStringLiteral("resistance")), m_values.value(QStringLiteral("wattage")),
                                ui->chkShowStandard->isChecked(), DbCatalogue()));
    showSchematic();
}

void frmLED::keyPress(QWidget *field, int &keyAscii)
{
    // The LED list keeps its own keys (first-letter search); text boxes move on with Enter.
    if (field == ui->cboLED)
        return;
    FormWindow::keyPress(field, keyAscii);
}

}  // namespace kv
