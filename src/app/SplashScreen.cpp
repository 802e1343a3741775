#include "app/SplashScreen.h"

#include "app/ReadyPixmap.h"

#include "BuildSettings.h"
#include "core/ProgramValues.h"
#include "core/Startup.h"
#include "forms/FormSetup.h"
#include "ui_SplashScreen.h"

#include <QCoreApplication>
#include <QLayout>
#include <QTimer>
#include <QWindow>

namespace kv {

SplashScreen::SplashScreen(QWidget *parent) : FormWindow(parent), ui(std::make_unique<Ui::SplashScreen>())
{
    ui->setupUi(this);
    // A splash: no frame, caption or window buttons.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    rtnFormSetup(this, 1);
    // A ready pixmap, drawn from its SVG at build time.
    ui->imgBackground->setPixmap(ReadyPixmap(QStringLiteral(":/pictures/SplashBackground.png")));
    ui->StatusBar1->hide();
    setSubTitle(app().program.ProgramTitle + QLatin1Char(' '));
    ui->CompanyName->setText(SplashCompanyText(QString::fromUtf8(build::CompanyText)));
    repaint();
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::showPainted()
{
    // Everything is laid out and drawn into the window's buffer first...
    ensurePolished();
    if (QLayout *layout = centralWidget() ? centralWidget()->layout() : nullptr)
        layout->activate();
    show();
    // ...then the desktop maps the window; once it is exposed the buffer is
    // put on screen at once, not when the event loop next runs.
    // Waits for the desktop's events, not for a time: the expose wakes it, and
    // so does the timer should no desktop ever expose it.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    giveUp.start(2000);
    while (!isExposedOnScreen() && giveUp.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool SplashScreen::isExposedOnScreen() const
{
    const QWindow *handle = windowHandle();
    return handle && handle->isExposed();
}

void SplashScreen::setSubTitle(const QString &text)
{
    ui->SubTitle->setText(text);
}

void SplashScreen::paintEvent(QPaintEvent *event)
{
    FormWindow::paintEvent(event);
    ++m_paints;
}

QString SplashScreen::subTitle() const
{
    return ui->SubTitle->text();
}

QString SplashScreen::companyName() const
{
    return ui->CompanyName->text();
}

}  // namespace kv
