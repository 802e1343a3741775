// The capacitor formulas window: the user fills in whatever is known of a
// capacitor with a series loss resistance; leaving any field, or Calculate,
// works out every quantity the known ones determine and writes it back.
#pragma once

#include "forms/FormWindow.h"

#include <QMap>

#include <memory>

class QAction;

namespace Ui {
class frmCapCalc;
}

namespace kv {

class frmCapCalc : public FormWindow
{
    Q_OBJECT

public:
    explicit frmCapCalc(QWidget *parent = nullptr);
    ~frmCapCalc() override;

    // Fills the unit list and selects the entry of CapacitorUnits.
    void LoadUnitCombos();
    // Writes a capacitance in farads into txtC in the selected unit; with 0,
    // re-expresses the capacitance shown in the selected unit.
    void SetCapacitanceText(double farads);
    // One calculation run over the fields.
    void rtnCalculateValues();
    void reset();

    // The unit code in which txtC is written.
    short capacitorUnits() const { return CapacitorUnits; }
    // The text of each text box, by name.
    QMap<QString, QString> fieldTexts() const;

protected:
    void lostFocus(QWidget *field) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void toolbarClick(QAction *button);
    void print();
    void enablePrint();
    void showSchematic();
    QList<QLineEdit *> valueFields() const;

    std::unique_ptr<Ui::frmCapCalc> ui;
    short CapacitorUnits = 1;
    bool m_running = false;  // a run is writing the fields and moving the focus
    bool m_filling = false;  // RESET is clearing the fields and refilling the list
    Qt::FocusReason m_focusOutReason = Qt::OtherFocusReason;
};

}  // namespace kv
