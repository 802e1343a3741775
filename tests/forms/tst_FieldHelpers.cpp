#include <QtTest>
class tst_FieldHelpers : public QObject { Q_OBJECT };
QTEST_MAIN(tst_FieldHelpers)
#include "tst_FieldHelpers.moc"
