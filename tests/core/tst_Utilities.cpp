#include <QtTest>

class tst_Utilities : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(tst_Utilities)
#include "tst_Utilities.moc"
