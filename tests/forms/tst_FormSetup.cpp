#include <QtTest>
class tst_FormSetup : public QObject { Q_OBJECT };
QTEST_MAIN(tst_FormSetup)
#include "tst_FormSetup.moc"
