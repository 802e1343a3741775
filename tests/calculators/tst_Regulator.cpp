/*
 * Builds a Qt Test program from a class without test slots.
 */
#include <QtTest>
class tst_Regulator : public QObject { Q_OBJECT };
QTEST_MAIN(tst_Regulator)
#include "tst_Regulator.moc"
