/*
 * Fills the start-up window once, in the constructor, from the form, the program title and the
 * build's company text; afterwards the class's own methods change only the subtitle.
 */
#include "core/SplashScreen.h"

#include "BuildSettings.h"
#include "core/ProgramValues.h"
#include "core/Startup.h"
#include "forms/FormSetup.h"
#include "ui_SplashScreen.h"

#include <QIcon>

namespace kv {

SplashScreen::SplashScreen(QWidget *parent) : FormWindow(parent), ui(std::make_unique<Ui::SplashScreen>())
{
    // Creates the child widgets, so it has to come before any use of a ui member.
    ui->setupUi(this);
    // A caption but no window buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    rtnFormSetup(this, 1);
    // Rendered for the size the window has at this point; a later resize does not render it again.
    ui->imgBackground->setPixmap(QIcon(QStringLiteral(":/pictures/SplashBackground.svg")).pixmap(size()));
    ui->StatusBar1->hide();
    setSubTitle(app().program.ProgramTitle + QLatin1Char(' '));
    ui->CompanyName->setText(SplashCompanyText(QString::fromUtf8(build::CompanyText)));
    repaint();
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::setSubTitle(const QString &text)
{
    ui->SubTitle->setText(text);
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
