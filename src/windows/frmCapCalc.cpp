/*
 * Works out capacitor values from whichever fields the user has filled in and draws them into a
 * schematic. Leaving a value field or pressing Calculate leads to rtnCalculateValues, which hands
 * the texts to SolveCapacitorFormulas and applies the outcome. CapacitorUnits is the unit the
 * capacitance text is written in, which may differ for a moment from the one chosen in the list,
 * and must change only together with that text. Two flags, m_running and m_filling, keep the
 * window's own changes to fields, list and focus from being taken for the user's.
 */
#include "windows/frmCapCalc.h"

#include "calc/CapacitorFormulas.h"
#include "core/ErrorHandler.h"
#include "core/ProgramValues.h"
#include "forms/FieldHelpers.h"
#include "forms/FieldMetadata.h"
#include "forms/FieldState.h"
#include "forms/FormSetup.h"
#include "windows/Pictures.h"
#include "windows/Printouts.h"
#include "ui_frmCapCalc.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QToolBar>

#include <cmath>

namespace kv {

namespace {

const QString Schematic = QStringLiteral(":/schematics/CapacitorFormulas.svg");

// The toolbar's buttons: Print and Return to Main Menu.
constexpr int ButtonSet = Toolbar::Print | Toolbar::Return;

}  // namespace

frmCapCalc::frmCapCalc(QWidget *parent) : FormWindow(parent), ui(std::make_unique<Ui::frmCapCalc>())
{
    Guarded(QStringLiteral("frmCapCalc:Form_Load"), [this] {
        ui->setupUi(this);
        beginCalculatorLoad(QStringLiteral("Capacitor Formulas"));
        SetToolbars(this, ButtonSet, 32);
        LineUpGrids({ui->valuesLayout});

        const QList<QPair<QLineEdit *, const char *>> fields = {
            {ui->txtFrequency, "Frequency in Hz"},
            {ui->txtC, "Capacitance in Farads"},
            {ui->txtPhaseAngle, "Phase Angle in Degrees"},
            {ui->txtReactance, "Capacitive Reactance in Ohms"},
            {ui->txtImpedance, "Impedance in Ohms"},
            {ui->txtResistance, "Resistance in Ohms"},
            {ui->txtDissipationFactor, "Dissipation Factor Percentage"},
            {ui->txtPowerFactor, "Power Factor Percentage"},
            {ui->txtMerit, "Factor of Merit Percentage"}};
        for (const auto &[field, status] : fields) {
            SetNumberEntry(field);
            wireField(field, QLatin1String(status));
            // A changed field marks the window as changed (no run of its own).
            handle(field, &QLineEdit::textChanged, "Field_Change", [this] {
                // Changes made before the window shows, as during loading, do not count, nor do
                // those in modes 0 and 4. reset sets mode 1, in which typing marks the window as
                // changed.
                const short mode = app().form.FormMode[0];
                if (isVisible() && mode != 0 && mode != 4)
                    RefreshToolbarMode(this, true, 0);
            });
        }
        wireTypeAhead(ui->cboUnitsFarads_0, QStringLiteral("Select Capacitor Units"));
        wireStandardMenus();

        handle(ui->cboUnitsFarads_0, &QComboBox::currentIndexChanged, "cboUnitsFarads_Click", [this] {
            // LoadUnitCombos moves the list's index while filling it, and without this test each
            // move would convert the capacitance. The 0 asks for the value shown in the field to
            // be converted.
            if (!m_filling)
                SetCapacitanceText(0);
        });
        handle(ui->cmdCalculate, &QPushButton::clicked, "cmdCalculate_Click", [this] { rtnCalculateValues(); });
        handle(ui->cmdReset, &QPushButton::clicked, "cmdReset_Click", [this] { reset(); });
        handle(ui->mnuPrint, &QAction::triggered, "mnuPrint_Click", [this] { print(); });
        connect(ui->Toolbar1, &QToolBar::actionTriggered, this,
                [this](QAction *button) { runHandler("Toolbar1", [this, button] { toolbarClick(button); }); });

        // Set before reset, which keeps the unit it finds and selects it in the list.
        CapacitorUnits = 1;
        reset();
        endCalculatorLoad({ui->txtMerit});
    });
}

frmCapCalc::~frmCapCalc() = default;

QList<QLineEdit *> frmCapCalc::valueFields() const
{
    return {ui->txtFrequency, ui->txtC,         ui->txtPhaseAngle,        ui->txtReactance,  ui->txtImpedance,
            ui->txtResistance, ui->txtMerit,    ui->txtDissipationFactor, ui->txtPowerFactor};
}

void frmCapCalc::LoadUnitCombos()
{
    QComboBox *units = ui->cboUnitsFarads_0;
    units->clear();
    units->addItem(QStringLiteral("farads"), CapacitorUnit::Farads);
    units->addItem(QStringLiteral("microfarads"), CapacitorUnit::Microfarads);
    units->addItem(QStringLiteral("picofarads"), CapacitorUnit::Picofarads);
    if (CapacitorUnits < 0)
        CapacitorUnits = 1;
    // Selected only after the entries exist, with a negative unit already replaced by 1.
    SetComboElement(units, CapacitorUnits, 0);
}

void frmCapCalc::SetCapacitanceText(double farads)
{
    // A farads argument other than 0 is written to the field in the list's unit; 0 means convert
    // what the field shows. With 0.001 in the field, CapacitorUnits at microfarads and picofarads
    // newly chosen, the value becomes 1000.
    double value = farads;
    int from = CapacitorUnits;
    if (farads != 0) {
        from = CapacitorUnit::Farads;
    } else {
        // The capacitance shown, in the unit it is written in; a text that
        // cannot be read leaves the field and its unit as they are.
        const std::optional<double> shown = ReadCapacitorField(ui->txtC->text(), CapacitanceUnit(CapacitorUnits));
        if (!shown)
            return;
        value = *shown;
    }
    if (value == 0)
        return;
    const int to = GetComboValue(ui->cboUnitsFarads_0).toInt();
    const double converted = ConvertCapacitance(value, from, to);
    // A result too large for a double leaves text and unit as they were, so the two still agree.
    if (!std::isfinite(converted))
        return;
    ui->txtC->setText(CapacitanceText(converted, to));
    // Moves along with the text just written, because the next conversion reads the field in this
    // unit.
    CapacitorUnits = short(to);
    showSchematic();
}

void frmCapCalc::rtnCalculateValues()
{
    // The run writes fields and may move the focus: that is no user leaving a field.
    if (m_running)
        return;
    m_running = true;
    // The destructor lowers the flag on every way out, including the early return below and an
    // exception. Were it left up, neither Calculate nor leaving a field would do anything again.
    const struct Restore
    {
        bool &flag;
        ~Restore() { flag = false; }
    } restore{m_running};

    // The fields go over as raw text, so reading and refusing them is left to the solver. The unit
    // is the one chosen in the list, not CapacitorUnits.
    CapacitorFormulasInput in;
    in.frequency = ui->txtFrequency->text();
    in.capacitance = ui->txtC->text();
    in.phaseAngle = ui->txtPhaseAngle->text();
    in.reactance = ui->txtReactance->text();
    in.impedance = ui->txtImpedance->text();
    in.resistance = ui->txtResistance->text();
    in.dissipationFactor = ui->txtDissipationFactor->text();
    in.powerFactor = ui->txtPowerFactor->text();
    in.units = GetComboValue(ui->cboUnitsFarads_0).toInt();
    const Outcome outcome = SolveCapacitorFormulas(in, DbCatalogue());
    // Applied before the outcome is examined, so a refused run is passed on to the window too.
    applyOutcome(outcome);
    if (outcome.numbers.isEmpty()) {
        // Refused or stopped: the run ends here.
        showSchematic();
        return;
    }
    // Only when the run wrote the capacitance is that text in the list's unit. Otherwise the field
    // still holds the old text, and CapacitorUnits has to stay with it.
    for (const FieldValue &written : outcome.written)
        if (written.field == QLatin1String("txtC"))
            CapacitorUnits = short(in.units);
    enablePrint();
    showSchematic();
}

void frmCapCalc::reset()
{
    ErrorBoundary(IgnoreError, [this] {
        // Up for the whole reset: neither refilling the list may convert a value nor the move of
        // the focus at the end start a calculation.
        m_filling = true;
        const struct Restore
        {
            bool &flag;
            ~Restore() { flag = false; }
        } restore{m_filling};
        // Carried around the clearing of the form, so the unit in use before is selected again
        // afterwards.
        const short kept = CapacitorUnits;
        ClearFormFields(this, 0);
        CapacitorUnits = kept;
        LoadUnitCombos();
        app().form.FormMode[0] = 1;
        // Covers the form's fields as a whole, so the result field is set apart only after it.
        EnableDisableFormFields(this, true, 0, false);
        // Q is worked out, never typed.
        SetResultField(ui->txtMerit);
        enablePrint();
        showSchematic();
        ui->txtFrequency->setFocus();
    });
}

void frmCapCalc::enablePrint()
{
    ui->mnuPrint->setEnabled(true);
    // The toolbar's action is looked up by its object name, and the test covers a toolbar without
    // one.
    if (auto *button = findChild<QAction *>(QStringLiteral("Toolbar1_print")))
        button->setEnabled(true);
}

void frmCapCalc::print()
{
    ShowPrintout(CapacitorPrintout(*this));
}

void frmCapCalc::toolbarClick(QAction *button)
{
    if (!isVisible())
        return;
    // Disabled while the click is served, so a second one cannot start another printout. Print
    // enables it again; after Return it stays off, as the window is being left.
    ui->Toolbar1->setEnabled(false);
    const QString key = button->property("key").toString();
    if (key == QLatin1String("print")) {
        print();
        ui->Toolbar1->setEnabled(true);
    } else if (key == QLatin1String("return")) {
        returnToMainMenu();
    }
}

void frmCapCalc::showSchematic()
{
    // The values beside the parts, as the fields show them.
    ShowSchematic(ui->imgSchematic, Schematic, CapacitorSchematicValues(fieldTexts(), CapacitorUnits));
}

QMap<QString, QString> frmCapCalc::fieldTexts() const
{
    QMap<QString, QString> texts;
    // The search goes down through all nested widgets. The object name is the key, so it must be
    // unique: of two fields with one name only the later text would remain.
    for (const QLineEdit *field : findChildren<QLineEdit *>())
        texts.insert(field->objectName(), field->text());
    return texts;
}

void frmCapCalc::resizeEvent(QResizeEvent *event)
{
    // A resize can arrive while setupUi is still creating the controls. make_unique leaves the
    // pointers of the Ui object null until then, which the test below relies on.
    FormWindow::resizeEvent(event);
    // The drawing fills the place the layout now gives it.
    if (ui->imgSchematic)
        showSchematic();
}

bool frmCapCalc::eventFilter(QObject *watched, QEvent *event)
{
    // lostFocus is given only the field, so the reason is kept here, before the base class handles
    // the event.
    if (event->type() == QEvent::FocusOut)
        m_focusOutReason = static_cast<QFocusEvent *>(event)->reason();
    return FormWindow::eventFilter(watched, event);
}

void frmCapCalc::lostFocus(QWidget *field)
{
    // Leaving one of the value fields runs the calculation. Another window
    // coming to the front (a message, a list's popup) is not leaving it.
    if (!valueFields().contains(field) || !isVisible() || m_running || m_filling)
        return;
    if (m_focusOutReason == Qt::ActiveWindowFocusReason || m_focusOutReason == Qt::PopupFocusReason)
        return;
    // A click on Calculate runs the calculation once, on the click.
    if (m_focusOutReason == Qt::MouseFocusReason && QApplication::focusWidget() == ui->cmdCalculate)
        return;
    runHandler("Field_LostFocus", [this] { rtnCalculateValues(); });
}

}  // namespace kv
