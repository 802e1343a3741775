// The 555 timer window: the calculation type chosen from a list, the entries
// that type needs, and the circuit data or components it works out, also
// written on the schematic. The limits come from the catalogue's timer row,
// read once when the window loads.
#pragma once

#include "calc/Timer.h"
#include "forms/FormWindow.h"

#include <memory>
#include <optional>

namespace Ui {
class frmTimer;
}

namespace kv {

class frmTimer : public FormWindow
{
    Q_OBJECT

public:
    explicit frmTimer(QWidget *parent = nullptr);
    ~frmTimer() override;

    // Fills the calculation-type list.
    void LoadCalculationTypes();
    // Prepares the window after loading: new entry, the fields by their rules,
    // printing on, the limits read and shown in the range captions.
    void LoadTimerLimits();
    // Refills the capacitor list with the catalogue values that suit the frequency typed.
    void LoadCapacitorChoices();
    // Reads the fields, runs the calculation of the type and writes the results.
    void rtnCalculateTimer(int type);

protected:
    void lostFocus(QWidget *field) override;

private:
    // The fields made entries or results for the chosen type.
    void calculationTypeChosen();
    void sampleData();
    int calculationType() const;

    std::unique_ptr<Ui::frmTimer> ui;
    TimerRange m_range;
    // A search writes the frequency it reached and its deviation over the
    // frequency and tolerance asked for; while the fields still show them,
    // Calculate searches again for what was asked.
    struct SearchRequest
    {
        QString hzAsked, toleranceAsked, hzShown, toleranceShown;
    };
    std::optional<SearchRequest> m_search;
};

}  // namespace kv
