// The main menu: the program's home window, its calculator buttons built from
// the Buttons table.
#pragma once

#include "forms/FormWindow.h"

#include <functional>
#include <memory>

namespace Ui {
class MainMenu;
}

namespace kv {

class MainMenu : public FormWindow
{
    Q_OBJECT

public:
    explicit MainMenu(QWidget *parent = nullptr);
    ~MainMenu() override;

    // Buttons, labels and File entries from the Buttons rows of the window.
    void LoadButtons(const QString &formName);
    // The number of active reports of a window.
    static short CountReports(const QString &formName);

    // Opens calculator n (0 to 7) as the button and File entry n do.
    void execute(int number);

    // Calculators by button number; a number without one answers that the
    // selection is not available.
    static void registerCalculator(int number, std::function<FormWindow *()> open);

    // Shows the program's main window in front (restored when minimised).
    void bringToFront();

protected:
    bool event(QEvent *event) override;
    void userClose() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void activate();
    void openDocument(const QString &file);
    void showDatabaseLabels();

    std::unique_ptr<Ui::MainMenu> ui;
};

}  // namespace kv
