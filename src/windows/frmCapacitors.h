// The standard capacitor window (frmCapacitors): the catalogue capacitors near a
// specified capacitance, with their colour bands beside the band legend. When
// none is near, it says so and closes itself.
#pragma once

#include "windows/frmResistors.h"
#include "forms/FormWindow.h"

#include <memory>

namespace Ui {
class frmCapacitors;
}

namespace kv {

class frmCapacitors : public FormWindow
{
    Q_OBJECT

public:
    explicit frmCapacitors(QWidget *parent = nullptr);
    ~frmCapacitors() override;

    // What a calling window writes into the specified value field (microfarads).
    void setSpecifiedValue(const QString &text);

    void HideCapacitorRows();
    // Shows the standard values around the specified value: true when at least
    // one was shown. A value that cannot be read counts as none found.
    bool ShowStandardCapacitors();

protected:
    void changeEvent(QEvent *event) override;
    // "Return to Calling Form": the calling window is still there.
    void returnToMainMenu() override;

private:
    void activated();

    std::unique_ptr<Ui::frmCapacitors> ui;
    StandardRowsView m_rows;
    bool m_leaving = false;
};

}  // namespace kv
