/*
 * Builds a Qt Test program; its class declares no test slots.
 */
#include <QtTest>
class tst_StandardWindows : public QObject { Q_OBJECT };
QTEST_MAIN(tst_StandardWindows)
#include "tst_StandardWindows.moc"
