/*
 * Builds a Qt Test program around a class declaring no slots.
 */
#include <QtTest>
class tst_LedResistor : public QObject { Q_OBJECT };
QTEST_MAIN(tst_LedResistor)
#include "tst_LedResistor.moc"
