// The standard series against the lists the standard publishes, their values
// over a range of decades, and filling a real catalogue with them.
#include "calc/StandardSeries.h"
#include "calc/StandardValues.h"
#include "core/WorkingConnection.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

// Splits on spaces and drops empty parts, so the literals that are joined from several lines may
// meet with one space or two. A word that is no number becomes 0 instead of failing here; the
// comparison with the decade then shows it.
QVector<int> numbers(const char *text)
{
    QVector<int> out;
    for (const QString &n : QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out << n.toInt();
    return out;
}

// Six significant figures in the 'g' form: trailing zeros go, and values from 1e6 up or below 1e-4
// get an exponent, so 5600000 reads 5.6e+06 while 4990 stays 4990. An empty list gives an empty
// text, which is what the rows with a refused range expect.
QString valuesText(const QVector<double> &values)
{
    QStringList out;
    for (const double v : values)
        out << QString::number(v, 'g', 6);
    return out.join(QLatin1Char(' '));
}

// Reads the first column of the first row, so it suits queries that yield a single number. It runs
// on the working database and therefore needs the connection that init opens.
long count(const QString &sql)
{
    Recordset rs = WorkingDatabase().openRecordset(sql);
    return long(rs.field(0).toLongLong());
}

}  // namespace

// QtTest calls init and cleanup around each test function and each data row, so the two fill
// tests, which write to the catalogue, work on a ProgramFolder of their own and can't count each
// other's rows.
class tst_StandardSeries : public QObject
{
    Q_OBJECT

    ProgramFolder *m_folder = nullptr;

private slots:
    void init()
    {
        m_folder = new ProgramFolder;
        // The connect string has to be in place before rtnOpenConnection is called on the next
        // line; 0 is its result on success. If the comparison fails, QtTest skips the test
        // function.
        app().db.CurrentConnect = m_folder->connectString();
        QCOMPARE(rtnOpenConnection(), 0L);
    }

    void cleanup()
    {
        delete m_folder;
        m_folder = nullptr;
    }

    // One decade of each series as IEC 60063 lists it (E192 has 920 where
    // the rounded formula would give 919).
    void publishedDecades_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVector<int>>("published");
        QTest::newRow("E3") << "E3" << numbers("100 220 470");
        // Given in lower case on purpose: the look-up by name must ignore case, while SeriesName
        // must still answer with the capital form, "E6".
        QTest::newRow("E6") << "e6" << numbers("100 150 220 330 470 680");
        QTest::newRow("E12") << "E12" << numbers("100 120 150 180 220 270 330 390 470 560 680 820");
        QTest::newRow("E24") << "E24" << numbers("100 110 120 130 150 160 180 200 220 240 270 300 330 360 390 430 470 510 560 620 680 750 820 910");
        // From here on the series no longer contain the coarser ones above: 120 is in E24 but not
        // in E48. E48, E96 and E192 do nest, each being every second value of the next.
        QTest::newRow("E48") << "E48"
                             << numbers("100 105 110 115 121 127 133 140 147 154 162 169 178 187 196 205 215 226 237 249 261 274 287 301 "
                                        "316 332 348 365 383 402 422 442 464 487 511 536 562 590 619 649 681 715 750 787 825 866 909 953");
        QTest::newRow("E96") << "E96"
                             << numbers("100 102 105 107 110 113 115 118 121 124 127 130 133 137 140 143 147 150 154 158 162 165 169 174 "
                                        "178 182 187 191 196 200 205 210 215 221 226 232 237 243 249 255 261 267 274 280 287 294 301 309 "
                                        "316 324 332 340 348 357 365 374 383 392 402 412 422 432 442 453 464 475 487 499 511 523 536 549 "
                                        "562 576 590 604 619 634 649 665 681 698 715 732 750 768 787 806 825 845 866 887 909 931 953 976");
        QTest::newRow("E192") << "E192"
                              << numbers("100 101 102 104 105 106 107 109 110 111 113 114 115 117 118 120 121 123 124 126 127 129 130 132 "
                                         "133 135 137 138 140 142 143 145 147 149 150 152 154 156 158 160 162 164 165 167 169 172 174 176 "
                                         "178 180 182 184 187 189 191 193 196 198 200 203 205 208 210 213 215 218 221 223 226 229 232 234 "
                                         "237 240 243 246 249 252 255 258 261 264 267 271 274 277 280 284 287 291 294 298 301 305 309 312 "
                                         "316 320 324 328 332 336 340 344 348 352 357 361 365 370 374 379 383 388 392 397 402 407 412 417 "
                                         "422 427 432 437 442 448 453 459 464 470 475 481 487 493 499 505 511 517 523 530 536 542 549 556 "
                                         "562 569 576 583 590 597 604 612 619 626 634 642 649 657 665 673 681 690 698 706 715 723 732 741 "
                                         "750 759 768 777 787 796 806 816 825 835 845 856 866 876 887 898 909 920 931 942 953 965 976 988");
    }

    void publishedDecades()
    {
        QFETCH(QString, name);
        QFETCH(QVector<int>, published);
        const std::optional<ESeries> series = SeriesNamed(name);
        // Must stay ahead of the two comparisons, which dereference the optional; a failing
        // QVERIFY leaves the function.
        QVERIFY(series);
        QCOMPARE(SeriesDecade(*series), published);
        QCOMPARE(SeriesName(*series), name.toUpper());
    }

    // The values of a range, its ends included, across decades and prefixes;
    // nothing for an empty or impossible range.
    void values_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<QString>("expected");
        // Thirteen values: the twelve of the decade from 10, and 100, which already belongs to the
        // next decade.
        QTest::newRow("one decade, both ends") << "E12" << 10.0 << 100.0 << "10 12 15 18 22 27 33 39 47 56 68 82 100";
        QTest::newRow("between two values") << "E24" << 4.5 << 5.0 << "4.7";
        QTest::newRow("E96 around 5 k") << "E96" << 4900.0 << 5200.0 << "4990 5110";
        // Starts and stops inside a decade: 0.22 lies below 0.3 and 47 above 30, so only 0.47
        // comes from the first decade and only 10 and 22 from the last.
        QTest::newRow("across decades") << "E3" << 0.3 << 30.0 << "0.47 1 2.2 4.7 10 22";
        // Both ends are powers of ten that a double can't hold exactly, so a plain comparison of
        // computed values could lose 1e-06 or 1e-05.
        QTest::newRow("picofarads in microfarads") << "E6" << 1e-6 << 1e-5 << "1e-06 1.5e-06 2.2e-06 3.3e-06 4.7e-06 6.8e-06 1e-05";
        QTest::newRow("megohms") << "E12" << 5e6 << 1e7 << "5.6e+06 6.8e+06 8.2e+06 1e+07";
        QTest::newRow("reversed") << "E12" << 100.0 << 10.0 << "";
        // Going down by decades never reaches zero, so there is no first value to start from; the
        // answer is an empty list, just as for the infinite upper end below.
        QTest::newRow("from zero") << "E12" << 0.0 << 10.0 << "";
        QTest::newRow("not finite") << "E12" << 1.0 << qInf() << "";
    }

    void values()
    {
        QFETCH(QString, name);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(QString, expected);
        // The optional is dereferenced unchecked, so a row may only use a series name that
        // SeriesNamed knows.
        const QVector<double> values = SeriesValues(*SeriesNamed(name), from, to);
        QCOMPARE(valuesText(values), expected);
        // Each is the double its decimal text reads as: stored, it compares equal.
        for (const double v : values)
            QCOMPARE(v, QString::number(v, 'g', 6).toDouble());
    }

    // Filling adds what is missing in one go, never twice, never when only
    // previewed; the look-ups then find the new parts.
    void fillResistors()
    {
        // 97 values: the 96 of the decade from 1000 and the upper end, 10000.
        const QVector<double> e96 = SeriesValues(ESeries::E96, 1000, 10000);
        const long before = count(QStringLiteral("SELECT Count(*) FROM Resistors"));
        const SeriesFill preview = FillResistors(WorkingDatabase(), e96, true);
        // Each value must land in exactly one of the two lists. The third list, marked, is left
        // out because it concerns the kinds of capacitors.
        QCOMPARE(preview.added.size() + preview.present.size(), e96.size());
        // 1000 is a part the catalogue has from the start, 4990 one that only the finer series
        // bring, so both lists are known to be filled.
        QVERIFY(preview.present.contains(1000.0) && preview.added.contains(4990.0));
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM Resistors")), before);

        const SeriesFill fill = FillResistors(WorkingDatabase(), e96, false);
        // Compares contents and order: the preview must announce just what the real run then adds.
        QCOMPARE(fill.added, preview.added);
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM Resistors")), before + fill.added.size());
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM (SELECT ID FROM Resistors GROUP BY ID HAVING Count(*) > 1)")), 0L);
        // Shows that the look-up sees the new row: 4990 itself is the answer now, where 5100 would
        // be nearer than 4700 among the coarser parts.
        QCOMPARE(GetStandardResistor(4990, true).toString(), QStringLiteral("4.99 K Ohms"));
        QVERIFY(FillResistors(WorkingDatabase(), e96, false).added.isEmpty());
    }

    // A capacitor already there of another kind is marked as made in this kind
    // too; its other kinds stay; a missing one is added in this kind only.
    void fillCapacitorsMarksKinds()
    {
        // Checks the starting point the test relies on: one capacitor of 15, electrolytic and not
        // yet ceramic.
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM Capacitors WHERE Value = 15 AND Electrolytic = TRUE AND Ceramic = FALSE")), 1L);
        const long before = count(QStringLiteral("SELECT Count(*) FROM Capacitors"));
        // One value for each outcome: 15 exists in another kind, 4.7 is already ceramic, and 4.99
        // isn't in the catalogue.
        const SeriesFill fill = FillCapacitors(WorkingDatabase(), {15, 4.99, 4.7}, CapacitorKind::Ceramic, false);
        QCOMPARE(fill.marked, QVector<double>{15});
        QCOMPARE(fill.present, QVector<double>{4.7});
        QCOMPARE(fill.added, QVector<double>{4.99});
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM Capacitors WHERE Value = 15 AND Electrolytic = TRUE AND Ceramic = TRUE")), 1L);
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM Capacitors WHERE Value = 4.99 AND Ceramic = TRUE AND Electrolytic = FALSE "
                                      "AND Polypropylene = FALSE")), 1L);
        // Only 4.99 brings a new row; marking 15 changes the row it already has.
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM Capacitors")), before + 1);
    }
};

// Creates a QCoreApplication, which needs no display; a test that uses widgets here would need
// QTEST_MAIN instead.
QTEST_GUILESS_MAIN(tst_StandardSeries)
#include "tst_StandardSeries.moc"
