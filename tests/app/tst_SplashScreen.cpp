// The splash window: on screen with its picture and texts already drawn when
// the start-up goes on to its slow steps.
#include "app/SplashScreen.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QWindow>
#include <QtTest>

using namespace kv;
using namespace kv::test;

class tst_SplashScreen : public QObject
{
    Q_OBJECT

private slots:
    void appearsAlreadyPainted()
    {
        ProgramFolder folder(false);
        app().program.ProgramTitle = QStringLiteral("Kelvane Circuit Desk");
        auto *splash = new SplashScreen;
        QCOMPARE(splash->paintCount(), 0);
        // No event loop runs after this call: what is on screen is what it drew.
        splash->showPainted();
        QVERIFY(splash->isVisible());
        // A frameless splash: no caption and no window buttons to click.
        QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(splash->windowType(), Qt::SplashScreen);
        QVERIFY(splash->windowHandle() && splash->windowHandle()->isExposed());
        QVERIFY(splash->paintCount() > 0);
        QCOMPARE(splash->subTitle(), QStringLiteral("Kelvane Circuit Desk "));
        // Its picture, read as drawn at build time, fills the window as it is.
        const auto *background = splash->findChild<QLabel *>(QStringLiteral("imgBackground"));
        QVERIFY(background);
        QCOMPARE(background->pixmap().size(), background->size());
        QVERIFY(!background->pixmap().hasAlphaChannel());
        splash->unload();
        QTRY_VERIFY(FormWindow::loadedWindows().isEmpty());
    }
};

QTEST_MAIN(tst_SplashScreen)
#include "tst_SplashScreen.moc"
