#include <QtTest>

class tst_KelvaneDbTool : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(tst_KelvaneDbTool)
#include "tst_KelvaneDbTool.moc"
