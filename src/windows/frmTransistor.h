// The common-emitter amplifier window: the transistor type, the supply, the
// impedances, beta and the lowest frequency typed by the user; the bias,
// collector and emitter resistors, the three capacitors, the stage's voltages
// and current, and the schematic with the values beside its parts.
#pragma once

#include "forms/FormWindow.h"

#include <memory>

namespace Ui {
class frmTransistor;
}

namespace kv {

class frmTransistor : public FormWindow
{
    Q_OBJECT

public:
    explicit frmTransistor(QWidget *parent = nullptr);
    ~frmTransistor() override;

    void LoadTransistorTypes();
    void SetFormDefaults();
    void rtnCalculateAmplifier();

private:
    void insertSampleData(bool checked);
    void showSchematic();

    std::unique_ptr<Ui::frmTransistor> ui;
};

}  // namespace kv
