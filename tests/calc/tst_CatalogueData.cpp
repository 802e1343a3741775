// The catalogue as built from data/: the standard series complete where the
// catalogue claims them, every case pin-out and picture a model names present,
// and only real data-sheet addresses.
#include "windows/Pictures.h"
#include "core/DataAccess.h"
#include "core/ProgramValues.h"
#include "support/TestSupport.h"

#include <QUrl>
#include <QtTest>
#include <cmath>

using namespace kv;
using namespace kv::test;

namespace {

// The figures of a standard series, times ten.
const QList<int> E3{10, 22, 47};
// The entries are two-figure whole numbers from 10 to 91, so one list serves every decade: 47
// stands for 0.47, 4.7 or 470 depending on the power of ten. Each longer series contains the
// shorter ones, so an E3 or E6 part also passes a check against E12.
const QList<int> E6{10, 15, 22, 33, 47, 68};
const QList<int> E12{10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
const QList<int> E24{10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30, 33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};

bool same(double a, double b)
{
    // The tolerance is relative to b, so it suits both 1e-6 uF and 10 megohms, where one fixed
    // margin could not. With b equal to 0, only an exact 0 matches.
    return std::fabs(a - b) <= 1e-9 * std::fabs(b);
}

// The members of a series from `low` to `high`, both included.
QList<double> seriesValues(const QList<int> &series, double low, double high)
{
    QList<double> values;
    // The figures are ten times too large, so the loop starts one decade below that of `low`: for
    // 0.47 the floor is -1, the start is -2, and 47 * 0.01 gives 0.47. The last pass lies one
    // decade too high and is cut off by the bounds. `low` must be above 0 for the logarithm.
    for (int decade = int(std::floor(std::log10(low))) - 1; decade <= int(std::floor(std::log10(high))); ++decade) {
        for (int figures : series) {
            const double value = figures * std::pow(10.0, decade);
            // The products are not exact in binary, so the ends are matched with same(); a plain
            // comparison could drop a limit such as 0.47 or 1.0.
            if ((value > low || same(value, low)) && (value < high || same(value, high)))
                values << value;
        }
    }
    return values;
}

// Whether a value is a member of the series in any decade.
bool inSeries(const QList<int> &series, double value)
{
    // Scales the value to two figures: 0.91 gives a decade of 0.01 and figures of 91. The added
    // 1e-9 keeps a power of ten in its own decade when its logarithm comes out a hair too low. The
    // value must be positive.
    const double decade = std::pow(10.0, std::floor(std::log10(value) + 1e-9) - 1);
    const double figures = value / decade;
    // The closeness test refuses a third significant figure before the lookup: 4990 gives 49.9,
    // which must not round to 50.
    return std::fabs(figures - std::round(figures)) < 1e-6 && series.contains(int(std::round(figures)));
}

QList<double> columnValues(Connection &db, const QString &sql)
{
    Recordset rs = db.openRecordset(sql);
    QList<double> values;
    for (; !rs.eof(); rs.moveNext())
        values << rs.field(0).toDouble();
    rs.close();
    return values;
}

QString missingText(const QList<double> &wanted, const QList<double> &held)
{
    QStringList missing;
    for (double value : wanted) {
        // The search runs through the whole list, so the order of `held` does not matter. Extra
        // held values are ignored here; seriesMembers is the check that finds those.
        if (std::none_of(held.begin(), held.end(), [value](double h) { return same(h, value); }))
            missing << QString::number(value);
    }
    return missing.join(QLatin1String(", "));
}

}  // namespace

// Qt Test calls each slot ending in _data first and then runs the slot of the same name once per
// row. All slots share the connection opened in initTestCase and only read through it, so their
// order does not matter to the database.
class tst_CatalogueData : public QObject
{
    Q_OBJECT

    ProgramFolder m_folder;
    // Declared after the folder so that it is destroyed first: this reference to the connection is
    // gone before the folder object is.
    std::shared_ptr<Connection> m_db;

private slots:
    void initTestCase() { m_db = m_folder.open(); }

    void seriesComplete_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("kind");  // a Boolean column of the kind, or empty
        QTest::addColumn<QList<int>>("series");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::newRow("resistors E24, 0.1 ohm to 10 megohms") << "Resistors" << "" << E24 << 0.1 << 10e6;
        QTest::newRow("electrolytic E6, 0.47 to 10 000 uF") << "Capacitors" << "Electrolytic" << E6 << 0.47 << 10000.0;
        // Capacitor values are in microfarads, so 1 pF is 1e-6. The two ceramic rows meet at 1.0,
        // which both require.
        QTest::newRow("ceramic E12, 1 pF to 1 uF") << "Capacitors" << "Ceramic" << E12 << 1e-6 << 1.0;
        QTest::newRow("ceramic E3, 1 to 10 uF") << "Capacitors" << "Ceramic" << E3 << 1.0 << 10.0;
        QTest::newRow("polypropylene E12, 100 pF to 1 uF") << "Capacitors" << "Polypropylene" << E12 << 1e-4 << 1.0;
        QTest::newRow("polypropylene E6, 1 to 10 uF") << "Capacitors" << "Polypropylene" << E6 << 1.0 << 10.0;
    }

    // Every decade of a claimed range holds every member of its series.
    void seriesComplete()
    {
        QFETCH(QString, table);
        QFETCH(QString, kind);
        QFETCH(QList<int>, series);
        QFETCH(double, low);
        QFETCH(double, high);
        // Table and column names cannot be bound as parameters, so they are joined into the
        // statement; they come from the rows above. An empty kind leaves the WHERE clause out.
        const QString filter = kind.isEmpty() ? QString() : QStringLiteral(" WHERE ") + kind + QStringLiteral(" = TRUE");
        const QList<double> held = columnValues(*m_db, QStringLiteral("SELECT Value FROM ") + table + filter + QStringLiteral(" ORDER BY Value"));
        const QList<double> wanted = seriesValues(series, low, high);
        // An empty or very short wanted list would make the check below pass without testing
        // anything.
        QVERIFY(wanted.size() >= series.size());
        const QString missing = missingText(wanted, held);
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("missing: ") + missing));
    }

    void seriesMembers_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QList<int>>("series");
        QTest::newRow("resistors") << "SELECT Value FROM Resistors" << E24;
        QTest::newRow("electrolytic") << "SELECT Value FROM Capacitors WHERE Electrolytic = TRUE" << E6;
        QTest::newRow("ceramic") << "SELECT Value FROM Capacitors WHERE Ceramic = TRUE" << E12;
        QTest::newRow("polypropylene") << "SELECT Value FROM Capacitors WHERE Polypropylene = TRUE" << E12;
    }

    // No value outside its series (a typing slip such as 4.8 or 0.0047 ohms in the wrong decade shows here).
    void seriesMembers()
    {
        QFETCH(QString, sql);
        QFETCH(QList<int>, series);
        QStringList strays;
        for (double value : columnValues(*m_db, sql)) {
            // The sign is tested first because inSeries takes a logarithm. Writing it as a
            // negation also catches a NaN.
            if (!(value > 0) || !inSeries(series, value))
                strays << QString::number(value);
        }
        QVERIFY2(strays.isEmpty(), qPrintable(strays.join(QLatin1String(", "))));
    }

    // Checks the helpers themselves, as a fault there could hide gaps in the catalogue: both
    // limits are included, a value below 1 is recognised, and 5.6, which is in E12, is refused for
    // E6.
    void seriesHelpers()
    {
        const QList<double> tail = seriesValues(E6, 0.47, 1.0);
        QCOMPARE(tail.size(), 3);
        QVERIFY(same(tail[0], 0.47) && same(tail[1], 0.68) && same(tail[2], 1.0));
        QVERIFY(inSeries(E24, 0.91));
        QVERIFY(!inSeries(E6, 5.6));
        QCOMPARE(missingText({1.0, 1.5}, {1.0}), QStringLiteral("1.5"));
    }

    void caseStylesPresent_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("LEDs") << "LEDs";
        QTest::newRow("Regulators") << "Regulators";
    }

    // Every case and style a model names has its pin-out row.
    void caseStylesPresent()
    {
        QFETCH(QString, table);
        Recordset rs = m_db->openRecordset(QStringLiteral("SELECT ID, Case, CaseStyle FROM ") + table
                                           + QStringLiteral(" WHERE NOT isnull(CaseStyle) ORDER BY ID"));
        int checked = 0;
        for (; !rs.eof(); rs.moveNext(), ++checked) {
            const QString caseName = rs.field(1).toString();
            // Case and style must match in the same row. The case name is data and is therefore
            // bound, not joined into the text.
            Recordset pins = m_db->query(QStringLiteral("SELECT ID FROM CaseStyles WHERE Case = ? AND Style = ?"),
                                         {caseName, rs.field(2).toInt()});
            QVERIFY2(!pins.eof(), qPrintable(QStringLiteral("%1 row %2: no CaseStyles row for %3 style %4")
                                                 .arg(table, rs.field(0).toString(), caseName, rs.field(2).toString())));
            pins.close();
        }
        rs.close();
        // Without this, an empty table or one with no styles at all would pass unchecked.
        QVERIFY(checked > 0);
    }

    void picturesPresent_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("LED schematics") << "SELECT Schematic FROM LEDs";
        QTest::newRow("LED cases") << "SELECT Case FROM LEDs";
        QTest::newRow("regulator schematics") << "SELECT Schematic FROM Regulators";
        QTest::newRow("regulator cases") << "SELECT Case FROM Regulators";
        QTest::newRow("power supply schematics") << "SELECT Schematic FROM PowerSupplies";
    }

    // Every picture the catalogue names lies beside the program.
    void picturesPresent()
    {
        QFETCH(QString, sql);
        // PictureFile receives only a name, so the program settings are put in place before the
        // loop. The two literals join into one path ending in a slash.
        app().program.ProgramFolder = QStringLiteral(KV_BUILD_DIR "/");
        app().program.DebugMode = false;
        Recordset rs = m_db->openRecordset(sql);
        QStringList missing;
        for (; !rs.eof(); rs.moveNext()) {
            const QVariant name = rs.field(0);
            // A Null names no picture and is skipped, while an empty string is still looked up.
            // The names are collected so that one run reports them all.
            if (!name.isNull() && PictureFile(name.toString()).isEmpty())
                missing << name.toString();
        }
        rs.close();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(", "))));
    }

    void dataSheetAddresses_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("LEDs") << "LEDs";
        QTest::newRow("Regulators") << "Regulators";
    }

    // An address is a maker's web address or Null; never a placeholder host.
    void dataSheetAddresses()
    {
        QFETCH(QString, table);
        const QStringList placeholders{QStringLiteral("example.com"), QStringLiteral("example.net"), QStringLiteral("example.org"),
                                       QStringLiteral("localhost")};
        const QStringList placeholderEndings{QStringLiteral(".example"), QStringLiteral(".test"), QStringLiteral(".invalid"),
                                             QStringLiteral(".localhost")};
        Recordset rs = m_db->openRecordset(QStringLiteral("SELECT ID, WebDataSheet FROM ") + table + QStringLiteral(" ORDER BY ID"));
        for (; !rs.eof(); rs.moveNext()) {
            const QVariant address = rs.field(1);
            if (address.isNull())
                continue;
            // Strict mode makes QUrl reject a malformed address; the default mode would quietly
            // repair some of them.
            const QUrl url(address.toString(), QUrl::StrictMode);
            const QString host = url.host().toLower();
            const bool placeholder = std::any_of(placeholders.begin(), placeholders.end(),
                                                 [&host](const QString &p) { return host == p || host.endsWith(QLatin1Char('.') + p); })
                                     || std::any_of(placeholderEndings.begin(), placeholderEndings.end(),
                                                    [&host](const QString &e) { return host.endsWith(e); });
            QVERIFY2(url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) && !host.isEmpty()
                         && !placeholder,
                     qPrintable(QStringLiteral("%1 row %2: %3").arg(table, rs.field(0).toString(), address.toString())));
        }
        rs.close();
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// after it.
QTEST_MAIN(tst_CatalogueData)
#include "tst_CatalogueData.moc"
