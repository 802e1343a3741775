#include <QtTest>
class tst_KelvaneCalc : public QObject { Q_OBJECT };
QTEST_MAIN(tst_KelvaneCalc)
#include "tst_KelvaneCalc.moc"
