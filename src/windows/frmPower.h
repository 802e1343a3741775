// The power supply window: pick a rectifier arrangement, type the transformer's
// RMS output and the load, and read the DC output, the diodes and the filter
// capacitors of that arrangement.
#pragma once

#include "calc/Catalogue.h"
#include "forms/FormWindow.h"

#include <memory>
#include <optional>

namespace Ui {
class frmPower;
}

namespace kv {

class frmPower : public FormWindow
{
    Q_OBJECT

public:
    explicit frmPower(QWidget *parent = nullptr);
    ~frmPower() override;

    // The chosen arrangement: its row, its schematic and the labels naming its parts.
    void showArrangement();
    void calculate();

protected:
    void lostFocus(QWidget *field) override;

private:
    std::unique_ptr<Ui::frmPower> ui;
    std::optional<ArrangementRow> m_row;  // the current PowerSupplies row
};

}  // namespace kv
