#include <QtTest>

class tst_Settings : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_Settings.moc"
