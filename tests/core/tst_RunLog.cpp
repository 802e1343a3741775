#include <QtTest>

class tst_RunLog : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(tst_RunLog)
#include "tst_RunLog.moc"
