// The Ohm's law window: reads the four values, solves, writes the results.
#pragma once

#include "forms/FormWindow.h"

#include <memory>

namespace Ui {
class frmOhms;
}

namespace kv {

class frmOhms : public FormWindow
{
    Q_OBJECT

public:
    explicit frmOhms(QWidget *parent = nullptr);
    ~frmOhms() override;

    void calculate();
    void reset();

protected:
    void lostFocus(QWidget *field) override;

private:
    std::unique_ptr<Ui::frmOhms> ui;
};

}  // namespace kv
