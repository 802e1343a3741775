#include <QtTest>
class tst_Help : public QObject { Q_OBJECT };
QTEST_MAIN(tst_Help)
#include "tst_Help.moc"
