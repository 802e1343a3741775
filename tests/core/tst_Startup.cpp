#include <QtTest>

class tst_Startup : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(tst_Startup)
#include "tst_Startup.moc"
