// The voltage regulator window: a model from the catalogue, the supply and
// output voltages typed by the user, the resistors, capacitors and supply range
// that the calculation gives, and the model's data, pictures and pin-out.
#pragma once

#include "calc/Regulator.h"
#include "forms/FormWindow.h"

#include <memory>
#include <optional>

namespace Ui {
class frmRegulator;
}

namespace kv {

class frmRegulator : public FormWindow
{
    Q_OBJECT

public:
    explicit frmRegulator(QWidget *parent = nullptr);
    ~frmRegulator() override;

    void LoadRegulators();
    void OpenRegulator(int id);
    void EnableCalculate();

    void calculate();
    // Writes the last calculated values: exact, or rounded to catalogue parts.
    void showValues();

protected:
    void lostFocus(QWidget *field) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseModel();
    void showModel();
    // The entry and result fields that only an adjustable regulator has.
    QList<QWidget *> adjustableOnly() const;

    std::unique_ptr<Ui::frmRegulator> ui;
    std::optional<RegulatorRow> m_row;  // the current regulator row
    QMap<QString, double> m_values;  // the numbers of the last calculation; kept across a change of model
    Qt::FocusReason m_focusOutReason = Qt::OtherFocusReason;
    bool m_programFocus = false;        // the calculation is moving the focus itself
};

}  // namespace kv
