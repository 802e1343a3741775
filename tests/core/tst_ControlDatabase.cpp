#include <QtTest>

class tst_ControlDatabase : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(tst_ControlDatabase)
#include "tst_ControlDatabase.moc"
