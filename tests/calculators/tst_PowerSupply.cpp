/*
 * Builds a Qt Test program whose class declares no test slots.
 */
#include <QtTest>
class tst_PowerSupply : public QObject { Q_OBJECT };
QTEST_MAIN(tst_PowerSupply)
#include "tst_PowerSupply.moc"
