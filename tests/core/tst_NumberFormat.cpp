// Number reading and writing: picture patterns, default number text, leading-number
// reading, digit stripping, date patterns and the version text.
#include <QtTest>

#include <cmath>
#include <limits>

#include "core/NumberFormat.h"

using namespace kv;

// Qt Test finds the private slots through the meta-object, so they run without being called by
// hand. A slot named with _data fills a table first, then the slot without that suffix runs once
// for each row. Columns are fetched by name and type, so a renamed or retyped column must change
// in both methods.
class tst_NumberFormat : public QObject
{
    Q_OBJECT

private slots:
    void patterns_data();
    void patterns();
    void numberText_data();
    void numberText();
    void decimalHalves_data();
    void decimalHalves();
    void readNumber_data();
    void readNumber();
    void readNumberInLocales_data();
    void readNumberInLocales();
    void stripToNumber_data();
    void stripToNumber();
    void dates_data();
    void dates();
    void versionText();
};

// Non-finite inputs for the pattern and NumberText tables. Both are shared by several data
// methods.
static const double kNaN = std::numeric_limits<double>::quiet_NaN();
static const double kInf = std::numeric_limits<double>::infinity();

// Each row checks one value and pattern twice: the display text follows the row's locale, while
// the SQL text has no group marks and uses "." as its point in every row. Rounding, sections and
// literal text must agree between the two.
void tst_NumberFormat::patterns_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("sql");

    const QString en = QStringLiteral("en_US");
    const QString de = QStringLiteral("de_DE");
    // The double parameter turns whole literals such as 1000 into doubles. Qt Test checks that a
    // streamed value has exactly the column's type, so streaming a bare int into "value" would
    // stop the run.
    auto row = [](const char *name, double v, const char *pattern, const QString &locale, const char *display,
                  const char *sql) {
        QTest::newRow(name) << v << QString::fromUtf8(pattern) << locale << QString::fromUtf8(display)
                            << QString::fromUtf8(sql);
    };

    // "#" digits only when significant; the point stays.
    row("grouped whole keeps point", 1000, "#,##0.#", en, "1,000.", "1000.");
    row("grouped one decimal", 1234.56, "#,##0.#", en, "1,234.6", "1234.6");
    // Rounded to one decimal this is 4700.0; the "#" drops the zero, but the point remains.
    row("hash decimal rounds to zero", 4700.04, "#,##0.#", en, "4,700.", "4700.");
    row("no integer digit", 0.5, "#.######", en, ".5", ".5");
    row("window bound", 0.376, "#.######", en, ".376", ".376");
    // At six places the value is half a unit of the last digit, so it rounds up to one millionth
    // instead of vanishing.
    row("sixth decimal half up", 5e-7, "#.######", en, ".000001", ".000001");
    row("whole with hash decimals", 5, "#0.####", en, "5.", "5.");
    row("four decimals", 0.12345, "#0.####", en, "0.1235", "0.1235");
    // 12.5 millionths round to 13. The minus comes from the second section, so it must not be
    // added again.
    row("negative section tiny", -0.0000125, "#0.######;-#0.######", en, "-0.000013", "-0.000013");

    // Decimal rounding, half away from zero.
    row("2.675 as written", 2.675, "0.00", en, "2.68", "2.68");
    // The nearest double lies slightly below 1.005, so rounding the exact binary value would give
    // 1.00. The expected 1.01 needs rounding on the decimal digits.
    row("1.005 as written", 1.005, "0.00", en, "1.01", "1.01");
    row("exact half", 0.125, "0.00", en, "0.13", "0.13");
    // 0.125 is exact in binary, so this is a true tie. Rounding half to even would give -0.12.
    row("negative exact half", -0.125, "0.00", en, "-0.13", "-0.13");
    // The sign is decided after rounding: two decimals leave zero, and zero carries no minus.
    row("negative rounds to zero", -0.004, "0.00", en, "0.00", "0.00");
    // The carry runs past the point and adds an integer digit, so the digit count cannot be fixed
    // before rounding.
    row("carry into integer", 9.96, "#0.0", en, "10.0", "10.0");
    row("carry drops hash zero", 0.96, "#.#", en, "1.", "1.");

    // Sections.
    row("one decimal whole", 37, "#0.0;-#0.0", en, "37.0", "37.0");
    row("one decimal negative", -12.34, "#0.0;-#0.0", en, "-12.3", "-12.3");
    // The value is negative but rounds to zero. Using the second section on the raw sign would
    // print its literal "-".
    row("no minus zero", -0.04, "#0.0;-#0.0", en, "0.0", "0.0");
    row("reactance", 159.1549, "#,###,##0.0;-#,##0.0", en, "159.2", "159.2");
    // One comma in a section groups every thousand, however few places the section spells out:
    // 1234567.25 becomes 1,234,567.3.
    row("reactance negative half", -1234567.25, "#,###,##0.0;-#,##0.0", en, "-1,234,567.3", "-1234567.3");
    // The brackets stand in for the minus. SQL text keeps them too, because only the group marks
    // are taken out of it.
    row("bracketed negative", -1234.5, "#,##0.00;(#,##0.00)", en, "(1,234.50)", "(1234.50)");
    row("literal negative section", -12, "#,##0.00\" Volts\";\"minus \"#,##0.00", en, "minus 12.00",
        "minus 12.00");

    // Grouping and integer digits.
    row("capacitor row", 4700, "##,###,##0.0", en, "4,700.0", "4700.0");
    row("millions", 1234567, "#,##0", en, "1,234,567", "1234567");
    row("half to thousand", 999.5, "#,##0", en, "1,000", "1000");
    row("below half", 0.4, "#,##0", en, "0", "0");
    // 1e20 is beyond a 64-bit integer, so the digits cannot be produced through a cast to one.
    row("huge", 1e20, "#,##0", en, "100,000,000,000,000,000,000", "100000000000000000000");
    // With a single section the minus is added in front by default, and 1234.5 rounds away from
    // zero to 1235.
    row("negative without section", -1234.5, "#,##0", en, "-1,235", "-1235");
    row("four zero digits", 10, "0000", en, "0010", "0010");
    // The zeros set a minimum width; extra integer digits are never cut off.
    row("more digits than places", 12345, "0000", en, "12345", "12345");
    row("two zero digits", 2, "00", en, "02", "02");
    row("hash zero", 1, "#0", en, "1", "1");
    row("single hash of zero", 0, "#", en, "", "");
    row("single hash", 20, "#", en, "20", "20");

    // Optional decimals after fixed ones.
    row("three or four whole", 1, "#,##0.000#", en, "1.000", "1.000");
    row("three or four rounded", 1.23456, "#,##0.000#", en, "1.2346", "1.2346");
    // The pattern allows five decimals, one fixed and four optional: 0.47000 loses its three
    // trailing zeros and becomes 0.47.
    row("microfarads 0.47", 0.47, "#,##0.0####", en, "0.47", "0.47");
    row("microfarads 0.0047", 0.0047, "#,##0.0####", en, "0.0047", "0.0047");
    row("microfarads whole", 1, "#,##0.0####", en, "1.0", "1.0");

    // Per cent.
    row("percent two decimals", 0.0628, "#0.00%;-#0.00%", en, "6.28%", "6.28%");
    row("percent half", 0.5, "#0.00%;-#0.00%", en, "50.00%", "50.00%");
    row("percent negative", -0.0628, "#0.00%;-#0.00%", en, "-6.28%", "-6.28%");
    // Scaling comes before rounding: 0.00125 times 100 is 0.125, a half at the second decimal,
    // hence 0.13. Rounding first would lose the digits.
    row("percent decimal half", 0.00125, "#0.00%;-#0.00%", en, "0.13%", "0.13%");
    row("percent whole", 0.99, "#0%;-#0%", en, "99%", "99%");
    row("percent zero", 0, "0%", en, "0%", "0%");

    // Named patterns.
    row("standard large", 5e8, "standard", en, "500,000,000.00", "500000000.00");
    row("standard small", 3, "Standard", en, "3.00", "3.00");
    // Pattern names match in any letter case, and this one always writes two decimals.
    row("standard one decimal", 89.5, "STANDARD", en, "89.50", "89.50");
    row("standard negative", -1234.5, "standard", en, "-1,234.50", "-1234.50");
    row("scientific small", 0.000001, "scientific", en, "1.00E-06", "1.00E-06");
    row("scientific thousand", 1500, "scientific", en, "1.50E+03", "1.50E+03");
    row("scientific zero", 0, "scientific", en, "0.00E+00", "0.00E+00");
    // Rounding the mantissa 9.996 gives 10.00, which must be brought back to 1.00 with the
    // exponent raised by one.
    row("scientific carry", 9.996, "scientific", en, "1.00E+01", "1.00E+01");
    row("scientific half", 1.255, "scientific", en, "1.26E+00", "1.26E+00");
    row("scientific negative", -0.00025, "Scientific", en, "-2.50E-04", "-2.50E-04");
    // Two exponent digits are the minimum, not a limit.
    row("scientific three digits", 1e100, "SCIENTIFIC", en, "1.00E+100", "1.00E+100");
    // "E-" writes no plus for a positive exponent, and the single 0 asks for at least one exponent
    // digit, so 1500 gives E3 and not E+03.
    row("own exponent pattern", 1500, "0.0E-0", en, "1.5E3", "1.5E3");

    // Literal text.
    row("quoted suffix", 12.5, "#0.0\" mA\"", en, "12.5 mA", "12.5 mA");
    // The C++ literal holds one backslash, which makes the next character literal text.
    row("escaped prefix", 1234, "\\$#,##0", en, "$1,234", "$1234");
    // A semicolon inside quotes is text; splitting the sections before reading the quotes would
    // break this pattern.
    row("quoted semicolon", 3, "0\" a;b\"", en, "3 a;b", "3 a;b");
    row("plain literal", 3, "0.0 V", en, "3.0 V", "3.0 V");

    // Locale separators for display only. German groups with ".", which reads
    // back as a decimal point, so German numbers are written ungrouped.
    row("german ungrouped", 1000.5, "#,##0.0", de, "1000,5", "1000.5");
    row("german standard", 1234567.891, "standard", de, "1234567,89", "1234567.89");
    row("german whole keeps point", 1000, "#,##0.#", de, "1000,", "1000.");
    row("german whole ungrouped", 1500, "#,##0", de, "1500", "1500");
    row("french groups with a blank", 1234567.5, "#,##0.0", "fr_FR", "1\u202F234\u202F567,5", "1234567.5");
    row("german percent", 0.0628, "#0.00%;-#0.00%", de, "6,28%", "6.28%");
    row("german scientific", 1500, "scientific", de, "1,50E+03", "1.50E+03");
    row("no pattern", 1234.5, "", de, "1234,5", "1234.5");

    row("nan", kNaN, "#,##0.0", en, "", "");
    row("infinity", kInf, "standard", en, "", "");
    row("minus infinity", -kInf, "scientific", en, "", "");
}

// Only FormatNumber is given the locale. SqlNumber has no such argument, which is why the German
// and French rows still expect a "." in their SQL text.
void tst_NumberFormat::patterns()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, locale);
    QFETCH(QString, display);
    QFETCH(QString, sql);

    QCOMPARE(FormatNumber(value, pattern, QLocale(locale)), display);
    QCOMPARE(SqlNumber(value, pattern), sql);
}

// A double is written with up to 15 significant digits and a float with up to 7. The "single"
// column tells the test which overload to call.
void tst_NumberFormat::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("single");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    const QString en = QStringLiteral("en_US");
    const QString de = QStringLiteral("de_DE");
    auto d = [&](const char *name, double v, const char *expected, const QString &loc) {
        QTest::newRow(name) << v << false << loc << QString::fromLatin1(expected);
    };
    // Widening a float to double is exact, so the test gets the same float back when it narrows
    // the value again.
    auto f = [&](const char *name, float v, const char *expected, const QString &loc) {
        QTest::newRow(name) << double(v) << true << loc << QString::fromLatin1(expected);
    };

    d("zero", 0, "0", en);
    // The sum is held as about 0.30000000000000004; at 15 digits only zeros follow the 3, and they
    // are dropped.
    d("binary noise", 0.1 + 0.2, "0.3", en);
    d("third", 1.0 / 3, "0.333333333333333", en);
    d("two thirds rounds", 2.0 / 3, "0.666666666666667", en);
    d("no grouping", -1234.5, "-1234.5", en);
    d("fixed small", 0.0001, "0.0001", en);
    d("fixed small digits", 0.00012345, "0.00012345", en);
    // Fixed notation ends at 0.0001; a smaller value such as this one switches to an exponent.
    d("scientific small", 0.00001, "1E-05", en);
    d("scientific negative", -2.5e-7, "-2.5E-07", en);
    d("fifteen digits", 999999999999999.0, "999999999999999", en);
    // Sixteen integer digits no longer fit in 15 significant ones, so the exponent form starts
    // here, while 999999999999999 just above is still fixed.
    d("scientific at 1E+15", 1e15, "1E+15", en);
    // Doubles of this size are 2 apart, so the literal is already held as 1E+16 before any
    // formatting.
    d("rounds up to 1E+16", 9999999999999999.0, "1E+16", en);
    d("scientific large", 1.5e16, "1.5E+16", en);
    d("scientific rounded mantissa", 123456789012345678.0, "1.23456789012346E+17", en);
    d("three exponent digits", 1e100, "1E+100", en);
    d("german point", 1234.5, "1234,5", de);
    d("german scientific", 1.5e16, "1,5E+16", de);
    d("nan", kNaN, "", en);
    d("infinity", -kInf, "", en);

    f("single tenth", 0.1f, "0.1", en);
    f("single sum", 16.97f, "16.97", en);
    f("single third", 1.0f / 3, "0.3333333", en);
    f("single negative", -109.9f, "-109.9", en);
    f("single seven digits", 1234567.0f, "1234567", en);
    // The float limit works like the double one: seven integer digits stay fixed and the eighth
    // brings the exponent.
    f("single at 1E+07", 1e7f, "1E+07", en);
    f("single rounded mantissa", 12345678.0f, "1.234568E+07", en);
    f("single small", 0.00001f, "1E-05", en);
    f("single fixed small", 0.0001f, "0.0001", en);
    f("single german", 0.1f, "0,1", de);
    // Seven digits of the value itself, not of its shortest text 1.5000005.
    f("single rounded once", 1.5000005f, "1.5", en);
    // This float is -2^103, about -1.01412048E+31. Seven digits give 1.014120, and the last zero
    // is dropped. Rounding the shorter text 1.0141205 instead would give 1.014121.
    f("single rounded once, large", -1.01412048e31f, "-1.01412E+31", en);
}

// The cast is what selects the float overload; without it each row would be written with 15
// digits.
void tst_NumberFormat::numberText()
{
    QFETCH(double, value);
    QFETCH(bool, single);
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    const QLocale loc(locale);
    QCOMPARE(single ? NumberText(static_cast<float>(value), loc) : NumberText(value, loc), expected);
}

// Halves that the binary fraction misses: the value is taken to 15 significant
// digits first, then rounded half away from zero.
void tst_NumberFormat::decimalHalves_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");  // empty: NumberText
    QTest::addColumn<QString>("expected");

    const double ledOhms = (20 - 1.35) / 0.1;  // held as 186.49999999999997
    QTest::newRow("0.125 exact") << 0.125 << "0.00" << "0.13";
    QTest::newRow("-0.125 exact") << -0.125 << "0.00" << "-0.13";
    QTest::newRow("1.005") << 1.005 << "0.00" << "1.01";
    QTest::newRow("2.675") << 2.675 << "0.00" << "2.68";
    // At 15 digits the value becomes 186.500000000000, and the half then rounds up to 187.
    // Rounding the raw double directly would give 186.
    QTest::newRow("186.5 from (20 - 1.35) / 0.1") << ledOhms << "#,##0" << "187";
    QTest::newRow("186.5 with a unit") << ledOhms << "#,##0\" Ohms\"" << "187 Ohms";
    QTest::newRow("-186.5 from the sum") << -ledOhms << "#,##0;-#,##0" << "-187";
    QTest::newRow("186.5 as NumberText") << ledOhms << "" << "186.5";
    // Doubles near 1 are about 2.2e-16 apart, so this is held as roughly 1.0000000000000051, just
    // over the half. The next row is held just under it and falls back to 1.
    QTest::newRow("NumberText half at the 16th digit") << 1.000000000000005 << "" << "1.00000000000001";
    QTest::newRow("NumberText below half at the 16th digit") << 1.0000000000000049 << "" << "1";
}

void tst_NumberFormat::decimalHalves()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    // The C locale keeps the expected texts free of regional separators.
    const QLocale c = QLocale::c();
    QCOMPARE(pattern.isEmpty() ? NumberText(value, c) : FormatNumber(value, pattern, c), expected);
}

// Reading takes the longest leading part that forms a number, skips blanks anywhere in it and
// ignores the rest. Text that does not begin with a number gives 0 rather than an error, so a
// caller cannot tell it from a real zero.
void tst_NumberFormat::readNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("blank inside") << "1 000" << 1000.0;
    QTest::newRow("unit after") << "12.5mA" << 12.5;
    QTest::newRow("exponent then junk") << "-3e2x" << -300.0;
    // An exponent mark counts only when digits follow it; otherwise the mantissa stands alone.
    QTest::newRow("bare exponent mark") << "1e" << 1.0;
    QTest::newRow("exponent sign only") << "1e+" << 1.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("trailing point") << "5." << 5.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("point only") << "." << 0.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("double sign") << "--5" << 0.0;
    QTest::newRow("second point") << "1.2.3" << 1.2;
    QTest::newRow("plus") << "+7" << 7.0;
    QTest::newRow("comma is not a point") << "1,5" << 1.0;
    QTest::newRow("tabs and line feeds") << "\t-\n4 .5" << -4.5;
    // With the blanks removed this reads as -1e-2.
    QTest::newRow("blanks in exponent") << "- 1 e - 2" << -0.01;
    QTest::newRow("upper exponent") << "2E-3" << 0.002;
    // The exponent takes whole digits only: 12.5e1 is 125, and the second point ends the number.
    QTest::newRow("fraction exponent stops") << "12.5e1.5" << 125.0;
    // The result would overflow to infinity, and it comes back as 0 instead.
    QTest::newRow("overflow") << "1e999" << 0.0;
}

void tst_NumberFormat::readNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);

    const double value = ReadNumber(text, QLocale::c());
    // Checked first so that an infinity or NaN fails here in its own right. The comparison below
    // allows a tiny relative difference between doubles.
    QVERIFY(std::isfinite(value));
    QCOMPARE(value, expected);
}

// The decimal point is "." or the locale's own; grouping marks count only
// between thousands.
void tst_NumberFormat::readNumberInLocales_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("expected");

    const QString de = QStringLiteral("de_DE");
    const QString fr = QStringLiteral("fr_FR");
    const QString en = QStringLiteral("en_US");
    const QString c = QStringLiteral("C");
    // The comma is the German decimal point, so three digits after it do not make a group. The
    // same text in en_US reads as 0.
    QTest::newRow("de comma") << "0,012" << de << 0.012;
    QTest::newRow("de comma half") << "5,5" << de << 5.5;
    QTest::newRow("de point still a point") << "5.5" << de << 5.5;
    // A lone "." is a decimal point even where the locale groups with it. FormatNumber therefore
    // leaves German numbers ungrouped, or 1.234 written for 1234 would read back a thousand times
    // too small.
    QTest::newRow("de lone point with three digits") << "1.234" << de << 1.234;
    // The repeated points followed by a comma can only be group marks, giving 1234567.5.
    QTest::newRow("de grouped with a decimal") << "1.234.567,5" << de << 1234567.5;
    QTest::newRow("de english writing") << "1,234.5" << de << 1234.5;
    QTest::newRow("de unit after") << "4,3 K Ohms" << de << 4.3;
    QTest::newRow("de negative") << "-0,5" << de << -0.5;
    QTest::newRow("de exponent") << "1,5E+16" << de << 1.5e16;
    QTest::newRow("de second comma ends") << "1,2,3" << de << 1.2;
    QTest::newRow("fr narrow blank groups") << QString::fromUtf8("1\u202F234,5") << fr << 1234.5;
    QTest::newRow("fr no-break blank groups") << QString::fromUtf8("1\u00A0234,5") << fr << 1234.5;
    QTest::newRow("fr comma") << "0,47 MFD" << fr << 0.47;
    QTest::newRow("fr point") << "2.5" << fr << 2.5;
    QTest::newRow("en grouped") << "1,500 Ohms" << en << 1500.0;
    QTest::newRow("en grouped with a point") << "1,234,567.5" << en << 1234567.5;
    // This is the text the "#,##0.#" pattern writes for 1000, so displayed values read back
    // unchanged.
    QTest::newRow("en grouped whole keeps point") << "1,000." << en << 1000.0;
    QTest::newRow("en comma not a point") << "5,5" << en << 5.0;
    // A group may not follow a lone leading zero, so reading stops at the comma and gives 0, not
    // 12.
    QTest::newRow("en leading zero is no group") << "0,012" << en << 0.0;
    QTest::newRow("en four digits after a mark") << "1,2345" << en << 1.0;
    // The first group holds at most three digits; after 1234 the comma ends the number.
    QTest::newRow("en group of four before a mark") << "1234,567" << en << 1234.0;
    // The first mark is followed by three digits and counts; the second has only two after it, so
    // reading stops at 1234.
    QTest::newRow("en short later group") << "1,234,56" << en << 1234.0;
    QTest::newRow("C grouped") << "1,500" << c << 1500.0;
    QTest::newRow("C point") << "2.675" << c << 2.675;
}

void tst_NumberFormat::readNumberInLocales()
{
    QFETCH(QString, text);
    QFETCH(QString, locale);
    QFETCH(double, expected);
    QCOMPARE(ReadNumber(text, QLocale(locale)), expected);
}

// The flag matters only for null or empty input, where it chooses between a null variant and the
// integer 0. Other input comes back as text, so callers must handle both types.
void tst_NumberFormat::stripToNumber_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("nullIfEmpty");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("null to null") << QVariant() << true << QVariant();
    QTest::newRow("null to zero") << QVariant() << false << QVariant(0);
    QTest::newRow("null text to null") << QVariant(QString()) << true << QVariant();
    QTest::newRow("empty to zero") << QVariant(QString("")) << false << QVariant(0);
    QTest::newRow("unit and blanks") << QVariant(" 12.5 mA ") << true << QVariant(QString("12.5"));
    QTest::newRow("no digits") << QVariant("abc") << false << QVariant(QString(""));
    // Unlike ReadNumber, this keeps just digits and points: the minus is lost, and the comma goes
    // without any grouping check.
    QTest::newRow("sign and comma dropped") << QVariant("R -1,234.5 Ohm") << false << QVariant(QString("1234.5"));
}

void tst_NumberFormat::stripToNumber()
{
    QFETCH(QVariant, value);
    QFETCH(bool, nullIfEmpty);
    QFETCH(QVariant, expected);

    const QVariant result = StripToNumber(value, nullIfEmpty);
    QCOMPARE(result.isValid(), expected.isValid());
    // QVariant equality converts between numeric types, so an int 0 and a double 0.0 would compare
    // equal. This line pins the type as well.
    QCOMPARE(result.typeId(), expected.typeId());
    QCOMPARE(result, expected);
}

void tst_NumberFormat::dates_data()
{
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    // Month, day, hour, minute and second all differ here, so a swapped field shows up in the
    // text.
    const QDateTime afternoon(QDate(2026, 12, 5), QTime(14, 3, 9));
    const QDateTime morning(QDate(2026, 1, 2), QTime(9, 7, 5));
    const QString en = QStringLiteral("en_US");
    const QString de = QStringLiteral("de_DE");

    QTest::newRow("date") << afternoon << "MM/DD/YYYY" << en << "12/05/2026";
    // The slashes are literal and do not turn into the German date separator.
    QTest::newRow("date padded, any case, any locale") << morning << "mm/dd/yyyy" << de << "01/02/2026";
    // MM means minutes here but the month in the date pattern: the same value gives 03 here and 12
    // there.
    QTest::newRow("time 24 hour") << afternoon << "HH:MM:SS" << en << "14:03:09";
    QTest::newRow("time padded") << morning << "hh:mm:ss" << en << "09:07:05";
    // The named pattern follows the locale: English turns 14 into 2 PM with no leading zero, while
    // German keeps the 24-hour clock.
    QTest::newRow("long time english") << afternoon << "Long Time" << en << "2:03:09 PM";
    QTest::newRow("long time german") << afternoon << "long time" << de << "14:03:09";
    QTest::newRow("invalid") << QDateTime() << "MM/DD/YYYY" << en << "";
}

void tst_NumberFormat::dates()
{
    QFETCH(QDateTime, value);
    QFETCH(QString, pattern);
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    QCOMPARE(FormatDateTime(value, pattern, QLocale(locale)), expected);
}

void tst_NumberFormat::versionText()
{
    // The second part is padded to two digits and the third to four, joined by points.
    QCOMPARE(VersionText(1, 2, 10), QStringLiteral("1.02.0010"));
    QCOMPARE(VersionText(1, 2, 0), QStringLiteral("1.02.0000"));
    // The widths are minimums, so a five-digit third part is written in full.
    QCOMPARE(VersionText(12, 34, 56789), QStringLiteral("12.34.56789"));
}

// Runs on QCoreApplication, so no display is needed. The moc file has to be included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_NumberFormat)
#include "tst_NumberFormat.moc"
