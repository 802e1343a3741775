// The logoff window: a warning that counts down 30 seconds and then logs the
// program off; "Use Local DB" (user level 9) switches to the local database.
#pragma once

#include "forms/FormWindow.h"

#include <QTimer>
#include <memory>

namespace Ui {
class frmLogoff;
}

namespace kv {

class frmLogoff : public FormWindow
{
    Q_OBJECT

public:
    explicit frmLogoff(QWidget *parent = nullptr);
    ~frmLogoff() override;

    // One tick of Timer1 (once a second).
    void tick();
    void logoffClicked();
    void localDatabaseClicked();

    QTimer &timer() { return m_timer; }

protected:
    void userClose() override;

private:
    std::unique_ptr<Ui::frmLogoff> ui;
    QTimer m_timer;
};

// The logoff: everything closed, every window unloaded, MsgResponse 0.
void rtnLogoff();

// Shows the logoff window modally; returns once it has been unloaded.
void ShowLogoffWindow();

}  // namespace kv
