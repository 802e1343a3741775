#include <QtTest>
class tst_FieldMetadata : public QObject { Q_OBJECT };
QTEST_MAIN(tst_FieldMetadata)
#include "tst_FieldMetadata.moc"
