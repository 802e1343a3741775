// The main menu: the program's home window, its calculator buttons built from
// the Buttons table.
#pragma once

#include "core/MainWindow.h"
#include "forms/FormWindow.h"

#include <functional>
#include <memory>

class QAction;

namespace Ui {
class MainMenu;
}

namespace kv {

// The main menu's load steps that the support windows provide: the automatic
// update check and the offer of a trouble report. Each answers its status value,
// which the main menu keeps in MsgResponse.
class MenuLoadSteps
{
public:
    virtual ~MenuLoadSteps() = default;

    virtual int autoUpdateStartup(QAction *switchEntry) = 0;
    virtual int troubleReportOffer() = 0;
};

class MainMenu : public FormWindow, public MainWindowControl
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

    // The load steps of the support windows; none until the program sets them.
    static void setLoadSteps(MenuLoadSteps *steps);

    // Shows the program's main window in front (restored when minimised).
    void bringToFront();

    // The main window as the layers below see it; installed while loaded.
    void showMainWindow() override;
    void hideMainWindow() override;
    void showDatabaseLabels() override;

protected:
    bool event(QEvent *event) override;
    void userClose() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void activate();
    void openDocument(const QString &file);

    std::unique_ptr<Ui::MainMenu> ui;
};

}  // namespace kv
