// The window shown while the program starts.
#pragma once

#include "forms/FormWindow.h"

#include <memory>

namespace Ui {
class SplashScreen;
}

namespace kv {

class SplashScreen : public FormWindow
{
    Q_OBJECT

public:
    explicit SplashScreen(QWidget *parent = nullptr);
    // Defined in the source file, because unique_ptr cannot delete Ui::SplashScreen while it is
    // only declared, as here.
    ~SplashScreen() override;

    void setSubTitle(const QString &text);
    QString subTitle() const;
    QString companyName() const;

protected:
    // Empty, so a close request that arrives here does nothing.
    void userClose() override {}

private:
    std::unique_ptr<Ui::SplashScreen> ui;
};

}  // namespace kv
