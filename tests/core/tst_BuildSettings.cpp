// Build settings holding quotes, backslashes and other special characters reach
// the program unchanged.
#include "BuildSettings.h"

#include <QtTest>

class tst_BuildSettings : public QObject
{
    Q_OBJECT

private slots:
    void textsArriveUnchanged()
    {
        QCOMPARE(QString::fromUtf8(kv::build::DefaultDbPassword), QStringLiteral("pa\"ss\\word;{x}?\?=\\n"));
        QCOMPARE(QString::fromUtf8(kv::build::CompanyText), QStringLiteral("Kelvane \"Instruments\"; C:\\Tools\\; tab\there"));
    }
};

QTEST_GUILESS_MAIN(tst_BuildSettings)
#include "tst_BuildSettings.moc"
