// The one-page printouts of the zener, amplifier, 555 timer and capacitor
// formulas windows: the
// window's entries and results copied as text into the window's report
// layout, shown maximized in the report preview.
#pragma once

#include <memory>

class QWidget;

namespace kv {

class Report;
class frmCapCalc;

// The printouts, ready to show: a fresh instance of the window's layout,
// prepared, with the window's fields copied and the window's title on it.
std::shared_ptr<Report> ZenerPrintout(QWidget &window);
std::shared_ptr<Report> AmplifierPrintout(QWidget &window);
std::shared_ptr<Report> TimerPrintout(QWidget &window);
// The capacitor formulas: the entries and results, and the schematic with them.
std::shared_ptr<Report> CapacitorPrintout(frmCapCalc &window);

// Shows a printout maximized in a preview that stays open after the window
// closes; while a modal window is open the preview is shown modal.
void ShowPrintout(const std::shared_ptr<Report> &report);

}  // namespace kv
