// The zener diode regulator window: the supply, the zener's voltage, wattage
// and tolerance and the load current range typed by the user; the zener's
// highest current, R1 with its wattage and C1 with its working voltage, also
// written on the schematic.
#pragma once

#include "forms/FormWindow.h"

#include <memory>

namespace Ui {
class frmZener;
}

namespace kv {

class frmZener : public FormWindow
{
    Q_OBJECT

public:
    explicit frmZener(QWidget *parent = nullptr);
    ~frmZener() override;

    // Fills the tolerance list.
    void LoadTolerances();
    // Prepares the window after loading: new entry, the fields by their
    // rules, printing on, a tolerance of 0 %.
    void SetFormDefaults();
    // Reads the fields, works out the regulator and writes the results.
    void rtnCalculateZener();

private:
    // The sample entries on, or every entry emptied; the results emptied in both cases.
    void sampleData(bool checked);

    std::unique_ptr<Ui::frmZener> ui;
};

}  // namespace kv
