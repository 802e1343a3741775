// The database window ("Configure Database"): the user picks a provider of the
// DataProviders table, fills in location, login and password, and makes the
// connection the windows work on.
#pragma once

#include "forms/FormWindow.h"

#include <memory>

namespace Ui {
class frmDatabase;
}

namespace kv {

class frmDatabase : public FormWindow
{
    Q_OBJECT

public:
    explicit frmDatabase(QWidget *parent = nullptr);
    ~frmDatabase() override;

    // Fills the provider list and the fields from the connection in use.
    void LoadFields();
    // The provider chosen in the list (its Click).
    void providerSelected();
    // BROWSE: the file dialog's choice into the location field.
    void browse();
    // The chosen file, empty when the dialog was cancelled.
    QString GetDirectory();
    // "Make Connection".
    void makeConnection();
    // Return (CANCEL, the menu entry, the window frame): the window unloads
    // unless the previous database cannot be opened again; from the frame it
    // unloads all the same. True when it unloaded.
    bool leave(bool fromFrame);

    int providerType() const { return m_providerType; }
    QString savedConnect() const { return m_savedConnect; }

protected:
    void returnToMainMenu() override;
    void userClose() override;

private:
    void focusListOrLocation();

    std::unique_ptr<Ui::frmDatabase> ui;
    int m_providerType = 0;
    QString m_savedConnect;
};

// Shows the database window modally over `parent` and returns once it has
// been unloaded.
void ShowDatabaseWindow(QWidget *parent = nullptr);

// Installs the database window as the working connection's way to ask for
// another database (app().installed.databaseChooser); for the program's run.
void InstallDatabaseWindow();

}  // namespace kv
