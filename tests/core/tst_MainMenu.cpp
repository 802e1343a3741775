/*
 * Minimal Qt Test program whose test object declares no test slots.
 */
#include <QtTest>
class tst_MainMenu : public QObject { Q_OBJECT };
QTEST_MAIN(tst_MainMenu)
#include "tst_MainMenu.moc"
