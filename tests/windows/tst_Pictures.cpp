#include "windows/Pictures.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kv;

class tst_Pictures : public QObject
{
    Q_OBJECT

private slots:
    // Values land beside their parts as text, never as markup; a value not
    // yet worked out leaves its place empty.
    void schematicValues()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("part.svg"));
        QFile svg(file);
        QVERIFY(svg.open(QIODevice::WriteOnly));
        svg.write("<svg xmlns='http://www.w3.org/2000/svg'><text>R1 = {R1}</text><text>{C1}</text><text>{}</text></svg>");
        svg.close();
        QCOMPARE(SchematicSvg(file, {{QStringLiteral("R1"), QStringLiteral("330 <Ohms> & more")}}),
                 QByteArray("<svg xmlns='http://www.w3.org/2000/svg'><text>R1 = 330 &lt;Ohms&gt; &amp; more</text><text></text><text>{}</text></svg>"));
        QCOMPARE(SchematicSvg(dir.filePath(QStringLiteral("none.svg")), {}), QByteArray());
    }
};

QTEST_MAIN(tst_Pictures)
#include "tst_Pictures.moc"
