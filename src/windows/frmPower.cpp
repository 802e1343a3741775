#include "windows/frmPower.h"

#include "calc/PowerSupply.h"
#include "windows/Pictures.h"
#include "windows/StandardWindows.h"
#include "core/ErrorHandler.h"
#include "core/NumberFormat.h"
#include "core/ProgramValues.h"
#include "forms/FieldHelpers.h"
#include "forms/FieldMetadata.h"
#include "forms/FieldState.h"
#include "forms/FormSetup.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "ui_frmPower.h"

#include <QAction>
#include <QLabel>
#include <algorithm>

namespace kv {

frmPower::frmPower(QWidget *parent) : FormWindow(parent), ui(std::make_unique<Ui::frmPower>())
{
    Guarded(QStringLiteral("frmPower:Form_Load"), [this] {
        ui->setupUi(this);
        beginCalculatorLoad(QStringLiteral("Calculate Power Supply Values"));
        rtnLoadCombo(ui->cboPowerSupply, QStringLiteral("SELECT * FROM PowerSupplies ") + QStringLiteral("ORDER BY Description;"),
                     QStringLiteral("ID"), QStringLiteral("Description"), QVariant());
        ui->lblPinouts->clear();

        for (QLineEdit *entry : {ui->txtSupplyVoltage, ui->txtSupplyCurrent_0})
            SetNumberEntry(entry);
        // The result labels name the rectifier's diodes and capacitors: their
        // column is as wide as the widest of them, so no field moves when
        // another rectifier is chosen.
        int labelWidth = 0;
        for (const QVariant &diodes : {QVariant(), QVariant(1), QVariant(2), QVariant(4)})
            for (const QVariant &capacitors : {QVariant(), QVariant(1), QVariant(2), QVariant(99)})
                for (const FieldValue &label : PowerSupplyLabels(diodes, capacitors))
                    if (const auto *control = findChild<QLabel *>(label.field))
                        labelWidth = std::max(labelWidth, control->fontMetrics().horizontalAdvance(label.text));
        ui->resultsLayout->setColumnMinimumWidth(0, labelWidth + 2);
        LineUpGrids({ui->inputLayout, ui->resultsLayout});
        // The schematic keeps its place while no picture is shown.
        QSizePolicy keepPlace = ui->imgSchematic->sizePolicy();
        keepPlace.setRetainSizeWhenHidden(true);
        ui->imgSchematic->setSizePolicy(keepPlace);

        // These fields have no status text: the voltage selects its text on
        // focus, and Enter moves on from both entries.
        wireField(ui->txtSupplyVoltage, {}, OnFocus::SelectOnly);
        wireField(ui->txtSupplyCurrent_0, {}, OnFocus::StatusOnly);
        wireStandardMenus();

        handle(ui->cboPowerSupply, &QComboBox::currentIndexChanged, "cboPowerSupply_Click", [this] { showArrangement(); });
        // The calculation has no handler of its own: a failure ends it quietly.
        handle(ui->cmdCalculate, &QPushButton::clicked, "cmdCalculate_Click", [this] { ErrorBoundary(IgnoreError, [this] { calculate(); }); });
        handle(ui->txtCapMFD, &QLineEdit::textChanged, "txtCapMFD_Change",
               [this] { ui->cmdShowCapacitors->setEnabled(ReadNumber(ui->txtCapMFD->text()) > 0); });
        // Designed hidden; nothing shows it.
        handle(ui->cmdShowCapacitors, &QPushButton::clicked, "cmdShowCapacitors_Click",
               [this] { ShowStandardCapacitors(this, ui->txtCapMFD->text()); });

        // The capacitance is worked out in every case but only shown for debugging.
        const bool showCapacitance = app().program.DebugMode;
        for (QWidget *part : {static_cast<QWidget *>(ui->lblCapMFD), static_cast<QWidget *>(ui->txtCapMFD),
                              static_cast<QWidget *>(ui->lblMFD)})
            part->setVisible(showCapacitance);

        endCalculatorLoad({ui->txtSupplyCurrent_1, ui->txtACVin, ui->txtVDCout, ui->txtDiodePIV, ui->txtDiodeMA,
                                  ui->txtCapMFD, ui->txtCapWVDC});
    });
}

frmPower::~frmPower() = default;

void frmPower::showArrangement()
{
    if (ui->cboPowerSupply->currentIndex() < 0)
        return;
    const int id = GetComboValue(ui->cboPowerSupply).toInt();
    if (id != -1) {
        m_row = DbCatalogue().arrangement(id);
        // The row has gone since the list was filled: nothing to show.
        if (!m_row)
            return;
    }
    const ArrangementRow row = m_row.value_or(ArrangementRow{});

    const QVariant schematic = row.schematic;
    if (schematic.isNull())
        ui->imgSchematic->hide();
    else
        ShowPicture(ui->imgSchematic, schematic);

    for (const FieldValue &label : PowerSupplyLabels(row.diodeCount, row.capacitorCount))
        if (auto *control = findChild<QLabel *>(label.field))
            control->setText(label.text);
}

void frmPower::calculate()
{
    PowerSupplyInput in;
    in.arrangementSelected = ui->cboPowerSupply->currentIndex() >= 0;
    in.vac = ui->txtSupplyVoltage->text();
    in.iload = ui->txtSupplyCurrent_0->text();
    // A row that cannot be read leaves the factors Null: the calculation then
    // ends quietly after the entries are checked.
    if (in.arrangementSelected && m_row)
        ReadPowerSupplyFactors(*m_row, in);

    const Outcome outcome = SolvePowerSupply(in, DbCatalogue());
    applyOutcome(outcome);
    if (m_row && !m_row->schematic.isNull())
        ShowPicture(ui->imgSchematic, m_row->schematic, PowerSupplySchematicValues(outcome));
}

void frmPower::lostFocus(QWidget *field)
{
    if (field == ui->txtSupplyCurrent_0)
        ui->txtSupplyCurrent_1->setText(LoadMilliampsText(ui->txtSupplyCurrent_0->text()));
}

}  // namespace kv
