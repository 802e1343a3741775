/*
 * Lets the user pick a regulator model, enter its voltages, and read the resistor and capacitor
 * values with a schematic, specifications and pin-out. Choosing a model loads its catalogue row
 * into m_row, which decides which fields are shown and what Calculate requires. Calculating hands
 * the row and the entry texts to SolveRegulator and keeps the resulting numbers in m_values. The
 * display is built from those numbers, so switching between exact and standard values needs no new
 * calculation. Focus changes are tracked as well, because leaving a voltage entry can rewrite it.
 */
#include "windows/frmRegulator.h"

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
#include "ui_frmRegulator.h"

#include <QAction>
#include <QFocusEvent>

namespace kv {

namespace {

// Keeps a widget's place in the layout while it is hidden, so that choosing
// another kind of model does not make the window jump.
void keepPlaceWhenHidden(QWidget *widget)
{
    // sizePolicy() returns a copy, so the changed policy has to be set back on the widget.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

}  // namespace

// setupUi comes first because it creates every widget used after it. The model list is filled
// last, once the handlers are connected and the pictures hidden.
frmRegulator::frmRegulator(QWidget *parent) : FormWindow(parent), ui(std::make_unique<Ui::frmRegulator>())
{
    Guarded(QStringLiteral("frmRegulator:Form_Load"), [this] {
        ui->setupUi(this);
        beginCalculatorLoad(QStringLiteral("Calculate Regulator Resistor Values"));

        for (QLineEdit *entry : {ui->txtSupplyVoltage, ui->txtMaxVOut})
            SetNumberEntry(entry);
        LineUpGrids({ui->entriesLayout, ui->resultsLayout});
        // This is the same list showModel shows and hides, so each widget it hides has its place
        // reserved here.
        for (QWidget *kept : adjustableOnly())
            keepPlaceWhenHidden(kept);
        // The casts give the braced list a single element type; the loop could not deduce one from
        // mixed widget classes.
        for (QWidget *kept : {static_cast<QWidget *>(ui->imgSchematic), static_cast<QWidget *>(ui->imgCase),
                              static_cast<QWidget *>(ui->cmdDatasheet)})
            keepPlaceWhenHidden(kept);

        // The model list and the supply select their text on focus; Enter moves on.
        wireField(ui->cboRegulator, {}, OnFocus::SelectOnly);
        wireField(ui->txtSupplyVoltage, {}, OnFocus::SelectOnly);
        wireField(ui->txtMaxVOut, {}, OnFocus::SelectOnly);
        wireStandardMenus();

        handle(ui->cboRegulator, &QComboBox::currentIndexChanged, "cboRegulator_Click", [this] { chooseModel(); });
        handle(ui->txtSupplyVoltage, &QLineEdit::textChanged, "txtSupplyVoltage_Change", [this] { EnableCalculate(); });
        handle(ui->txtMaxVOut, &QLineEdit::textChanged, "txtMaxVOut_Change", [this] { EnableCalculate(); });
        // The calculation has no handler of its own: a failure ends it quietly.
        handle(ui->cmdCalculate, &QPushButton::clicked, "cmdCalculate_Click", [this] { ErrorBoundary(IgnoreError, [this] { calculate(); }); });
        handle(ui->chkShowStandard, &QCheckBox::toggled, "chkShowStandard_Click", [this] { showValues(); });

        // A "Show Standard ..." button is usable while its box holds a value.
        const auto follow = [this](QLineEdit *box, QPushButton *button, const char *procedure) {
            // Box and button are captured by value because the handler outlives this call of
            // follow. The test is strictly above zero, so a box holding 0 leaves its button
            // disabled.
            handle(box, &QLineEdit::textChanged, procedure, [box, button] { button->setEnabled(ReadNumber(box->text()) > 0); });
        };
        follow(ui->txtR1, ui->cmdShowResistors_0, "txtR1_Change");
        follow(ui->txtR2, ui->cmdShowResistors_1, "txtR2_Change");
        follow(ui->txtC1, ui->cmdShowCapacitors_0, "txtC1_Change");
        follow(ui->txtC2, ui->cmdShowCapacitors_1, "txtC2_Change");
        handle(ui->cmdShowResistors_0, &QPushButton::clicked, "cmdShowResistors_Click",
               [this] { ShowStandardResistors(this, ui->txtR1->text()); });
        handle(ui->cmdShowResistors_1, &QPushButton::clicked, "cmdShowResistors_Click",
               [this] { ShowStandardResistors(this, ui->txtR2->text()); });
        handle(ui->cmdShowCapacitors_0, &QPushButton::clicked, "cmdShowCapacitors_Click",
               [this] { ShowStandardCapacitors(this, ui->txtC1->text()); });
        handle(ui->cmdShowCapacitors_1, &QPushButton::clicked, "cmdShowCapacitors_Click",
               [this] { ShowStandardCapacitors(this, ui->txtC2->text()); });
        handle(ui->cmdDatasheet, &QPushButton::clicked, "cmdDatasheet_Click", [this] {
            if (m_row && !m_row->WebDataSheet.isNull())
                rtnShellOpen(m_row->WebDataSheet.toString(), this);
        });

        ui->lstSpecs->clear();
        ui->imgSchematic->hide();
        ui->imgCase->hide();
        LoadRegulators();
        // The picture boxes keep the places and sizes the layout gives them.
        endCalculatorLoad({ui->txtVinRange, ui->txtC1, ui->txtC2, ui->txtR1, ui->txtR2});
    });
}

// Defined here, where ui_frmRegulator.h makes Ui::frmRegulator a complete type, which deleting the
// owned object requires.
frmRegulator::~frmRegulator() = default;

void frmRegulator::LoadRegulators()
{
    ui->lblPinouts->clear();
    // The ID column identifies the row that chooseModel later opens; the combined model and
    // description is only the text shown.
    rtnLoadCombo(ui->cboRegulator,
                 QStringLiteral("SELECT ID, Model + ' - ' + Description AS Regulator ") + QStringLiteral("FROM Regulators ")
                     + QStringLiteral("ORDER BY Model, Description"),
                 QStringLiteral("ID"), QStringLiteral("Regulator"), QVariant());
}

void frmRegulator::OpenRegulator(int id)
{
    // Emptied before the lookup, so that a lookup that throws cannot leave the previous model's
    // row in place. A missing row throws too, and chooseModel then ends before its pictures and
    // showModel.
    m_row.reset();
    m_row = DbCatalogue().regulator(id);
    if (!m_row)
        throw noCurrentRow();
}

void frmRegulator::EnableCalculate()
{
    // Only emptiness is tested here, not whether the text is a number. With a supply of "12", a
    // fixed model enables the button at once, while an adjustable one also waits for an output
    // voltage.
    bool enabled = !ui->cboRegulator->currentText().isEmpty() && !ui->txtSupplyVoltage->text().isEmpty();
    if (enabled) {
        const bool adjustable = m_row && m_row->adjustable();
        enabled = !adjustable || !ui->txtMaxVOut->text().isEmpty();
    }
    ui->cmdCalculate->setEnabled(enabled);
    ProcessEvents();
}

void frmRegulator::chooseModel()
{
    // Entries and results belong to the previous model. With the supply now empty, EnableCalculate
    // disables the button whichever row m_row still holds.
    for (QLineEdit *field : {ui->txtC1, ui->txtC2, ui->txtR1, ui->txtR2, ui->txtVinRange, ui->txtSupplyVoltage, ui->txtMaxVOut})
        field->clear();
    EnableCalculate();
    const QVariant id = GetComboValue(ui->cboRegulator);
    bool isNumber = false;
    const int number = id.toInt(&isNumber);
    // An ID that is not a number, or is -1, means no model: the row is dropped and both pictures
    // are hidden, and showModel then empties the rest.
    if (!isNumber || number == -1) {
        m_row.reset();
        ui->imgCase->hide();
        ui->imgSchematic->hide();
    } else {
        OpenRegulator(number);
        ShowPicture(ui->imgSchematic, m_row->Schematic);
        ShowPicture(ui->imgCase, m_row->Case);
    }
    showModel();
}

// The model's data beside the calculation: specifications, pin-out, datasheet,
// and the fields that only an adjustable regulator has.
void frmRegulator::showModel()
{
    ui->lstSpecs->clear();
    if (m_row)
        ui->lstSpecs->addItems(BuildRegulatorSpecs(*m_row));
    // The pin-out is looked up by case and case style together, so a row without a style shows
    // none.
    const bool hasPins = m_row && !m_row->CaseStyle.isNull();
    // A label breaks its lines at the line feeds alone.
    ui->lblPinouts->setText(hasPins ? GetPinouts(m_row->Case.toString(), m_row->CaseStyle.toInt()).remove(QLatin1Char('\r')).trimmed()
                                    : QString());
    ui->cmdDatasheet->setVisible(m_row && !m_row->WebDataSheet.isNull());
    const bool adjustable = m_row && m_row->adjustable();
    for (QWidget *w : adjustableOnly())
        w->setVisible(adjustable);
}

// Widgets that make sense only with a settable output. The capacitor fields are left out and so
// stay visible for fixed models. A widget added here is both hidden by showModel and given a
// reserved place by the constructor.
QList<QWidget *> frmRegulator::adjustableOnly() const
{
    return {ui->txtMaxVOut, ui->lblMaxVOut, ui->lblMaxVOutUnits, ui->cmdShowResistors_0, ui->cmdShowResistors_1,
            ui->lblR1, ui->lblR2, ui->txtR1, ui->txtR2};
}

void frmRegulator::calculate()
{
    RegulatorInput in;
    in.modelSelected = ui->cboRegulator->currentIndex() >= 0;
    in.row = m_row;
    in.supplyText = ui->txtSupplyVoltage->text();
    in.outputText = ui->txtMaxVOut->text();
    const Outcome outcome = SolveRegulator(in, DbCatalogue());
    // The focus moves below are the program's own: they do not rewrite the entries.
    m_programFocus = true;
    // The destructor clears the flag on every way out, including the early return and an
    // exception. A flag left set would stop lostFocus from normalizing entries from then on.
    const struct Restore
    {
        bool &flag;
        ~Restore() { flag = false; }
    } restore{m_programFocus};
    applyOutcome(outcome);
    // The outcome has already been applied to the window; without numbers m_values keeps its
    // content and nothing is redrawn.
    if (outcome.numbers.isEmpty())
        return;
    m_values = outcome.numbers;
    showValues();
}

// Runs after a calculation and whenever the standard values box is toggled, working from the
// stored m_values. The schematic is redrawn with the same field values, so picture and boxes
// agree.
void frmRegulator::showValues()
{
    const FieldValues values = RegulatorValueFields(m_values, ui->chkShowStandard->isChecked(), DbCatalogue());
    writeFields(values);
    if (m_row)
        ShowPicture(ui->imgSchematic, m_row->Schematic, RegulatorSchematicValues(m_values, values));
}

bool frmRegulator::eventFilter(QObject *watched, QEvent *event)
{
    // lostFocus is given only the widget, so the reason is stored here, before the base class
    // handles the event.
    if (event->type() == QEvent::FocusOut)
        m_focusOutReason = static_cast<QFocusEvent *>(event)->reason();
    return FormWindow::eventFilter(watched, event);
}

void frmRegulator::lostFocus(QWidget *field)
{
    // Leaving a voltage entry leaves its magnitude as a plain number (-12
    // becomes 12, an empty entry 0). Another window coming to the front, or
    // the calculation moving the focus, is not the user leaving the entry.
    if (field != ui->txtSupplyVoltage && field != ui->txtMaxVOut)
        return;
    if (m_programFocus || m_focusOutReason == Qt::ActiveWindowFocusReason || m_focusOutReason == Qt::PopupFocusReason)
        return;
    // The cast is sound because the check above lets only the two line edits through.
    auto *entry = static_cast<QLineEdit *>(field);
    const QString normalized = NormalizedVoltageEntry(entry->text());
    // Replacing the text emits textChanged and so runs EnableCalculate: an empty output that
    // becomes 0 counts as filled in. Text already in normal form is left untouched.
    if (entry->text() != normalized)
        entry->setText(normalized);
}

}  // namespace kv
