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
    ~SplashScreen() override;

    // Shows the window and returns once it is on screen with its picture and
    // texts drawn, so that the slow start-up steps after it never leave an
    // empty (black) window standing.
    void showPainted();

    void setSubTitle(const QString &text);
    QString subTitle() const;
    QString companyName() const;
    // How often the window has been drawn.
    int paintCount() const { return m_paints; }

protected:
    void userClose() override {}
    void paintEvent(QPaintEvent *event) override;

private:
    bool isExposedOnScreen() const;

    std::unique_ptr<Ui::SplashScreen> ui;
    int m_paints = 0;
};

}  // namespace kv
