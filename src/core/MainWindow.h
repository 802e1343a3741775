// The program's home window (the main menu) as the layers below it see it. The
// main menu implements it and installs itself in app().installed.mainWindow
// while it is loaded.
#pragma once

namespace kv {

class MainWindowControl
{
public:
    virtual ~MainWindowControl() = default;

    // Shows the main window again, in front (a calculator returns to it).
    virtual void showMainWindow() = 0;
    // Hides the main window (a calculator has loaded over it).
    virtual void hideMainWindow() = 0;
    // Shows app().databaseLabels, which have just changed.
    virtual void showDatabaseLabels() = 0;
};

}  // namespace kv
