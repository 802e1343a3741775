// The LED load resistor window: picks an LED from the catalogue, shows its data
// sheet values and pictures, and calculates its series resistor and wattage.
#pragma once

#include "calc/Catalogue.h"
#include "forms/FormWindow.h"

#include <memory>
#include <optional>

namespace Ui {
class frmLED;
}

namespace kv {

class frmLED : public FormWindow
{
    Q_OBJECT

public:
    explicit frmLED(QWidget *parent = nullptr);
    ~frmLED() override;

    // The LED display of the selected entry.
    void showLed();
    // The Calculate button.
    void calculate();
    // Writes the kept resistance and wattage, exact or as standard parts.
    void showResults();
    // The schematic of the chosen LED with the values the window shows.
    void showSchematic();

protected:
    void keyPress(QWidget *field, int &keyAscii) override;

private:
    void openLedRecord(int id);

    std::unique_ptr<Ui::frmLED> ui;
    std::optional<LedRecord> m_led;  // the selected LED's row
    QMap<QString, double> m_values;  // the numbers of the last calculation
};

}  // namespace kv
