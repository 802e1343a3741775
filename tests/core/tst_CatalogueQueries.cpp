#include <QtTest>

class tst_CatalogueQueries : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(tst_CatalogueQueries)
#include "tst_CatalogueQueries.moc"
