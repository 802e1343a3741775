// The pattern formatter and NumberText: any value with any pattern ends; a
// finite value never shows as "nan" or "inf"; what the program writes with
// NumberText and its usual patterns reads back (ReadNumber, same locale) as
// the value, to the digits the text keeps.
#include "FuzzSupport.h"

#include "core/NumberFormat.h"

#include <cstring>

using namespace kv;
using namespace kv::fuzz;

namespace {

struct Usual
{
    const char *pattern;
    int decimals;  // -1: a two-decimal mantissa
    double scale;  // "%" multiplies by 100
};

const Usual usualPatterns[] = {{"0", 0, 1},           {"0.0", 1, 1},          {"0.00", 2, 1},    {"#,##0.00", 2, 1},
                               {"#,##0.#", 1, 1},      {"#,##0.000#", 4, 1},   {"standard", 2, 1}, {"scientific", -1, 1},
                               {"0%", 0, 100},         {"0.0%", 1, 100},       {"##,###,##0.0", 1, 1},
                               {"#,###,##0.0#;-#,##0.0#", 2, 1}};

bool near(double read, double wanted, double allowed)
{
    return std::fabs(read - wanted) <= allowed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 10)
        return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    float single;
    std::memcpy(&single, data + 4, sizeof single);
    const QLocale locale = localeOf(data[8]);
    const Usual &usual = usualPatterns[data[9] % (sizeof usualPatterns / sizeof usualPatterns[0])];
    const QString pattern = QString::fromUtf8(bytes(data + 10, size - 10));
    const QString context = QStringLiteral("value %1 (float %2), locale %3, pattern '%4'")
                                .arg(QString::number(value, 'g', 17), QString::number(single, 'g', 9), locale.name(), pattern);

    // Any value, any pattern: it ends. A pattern without letters cannot bring
    // "nan" or "inf" into the text of a finite value.
    const QString free = FormatNumber(value, pattern, locale);
    const QString freeSql = SqlNumber(value, pattern);
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]"));
    if (std::isfinite(value) && !pattern.contains(letters)) {
        check(!showsNonFinite(free), "FormatNumber wrote a finite value as nan or inf", context + QStringLiteral(": ") + free);
        check(!showsNonFinite(freeSql), "SqlNumber wrote a finite value as nan or inf", context + QStringLiteral(": ") + freeSql);
    }

    // NumberText of a double reads back to 15 significant digits.
    const bool ordinary = value == 0 || (std::fabs(value) >= 1e-300 && std::fabs(value) <= 1e300);
    if (std::isfinite(value) && ordinary) {
        const QString text = NumberText(value, locale);
        check(!showsNonFinite(text), "NumberText wrote a finite value as nan or inf", context + QStringLiteral(": ") + text);
        const double read = ReadNumber(text, locale);
        check(near(read, value, std::fabs(value) * 1e-14), "NumberText does not read back",
              context + QStringLiteral(": ") + text + QStringLiteral(" reads ") + QString::number(read, 'g', 17));
    }
    // NumberText of a float reads back to 7 significant digits.
    const bool ordinarySingle = single == 0 || (std::fabs(single) >= 1e-37f && std::fabs(single) <= 1e37f);
    if (std::isfinite(single) && ordinarySingle) {
        const QString text = NumberText(single, locale);
        const double read = ReadNumber(text, locale);
        check(near(read, double(single), std::fabs(double(single)) * 5.0001e-7), "NumberText of a float does not read back",
              context + QStringLiteral(": ") + text + QStringLiteral(" reads ") + QString::number(read, 'g', 17));
    }

    // The program's usual patterns read back to the decimals they keep.
    if (std::isfinite(value) && std::fabs(value) < 1e13 && (value == 0 || std::fabs(value) >= 1e-12)) {
        const QString p = QString::fromLatin1(usual.pattern);
        const double wanted = value * usual.scale;
        const double allowed = usual.decimals < 0 ? std::fabs(wanted) * 0.0051 + 1e-300
                                                  : 0.5000001 * std::pow(10.0, -usual.decimals) + std::fabs(wanted) * 1e-14;
        const QString text = FormatNumber(value, p, locale);
        const double read = ReadNumber(text, locale);
        check(near(read, wanted, allowed), "a formatted number does not read back",
              context + QStringLiteral(" with '%1': %2 reads %3").arg(p, text, QString::number(read, 'g', 17)));
        const QString sql = SqlNumber(value, p);
        const double sqlRead = ReadNumber(sql, QLocale::c());
        check(near(sqlRead, wanted, allowed), "a number written for SQL does not read back",
              context + QStringLiteral(" with '%1': %2 reads %3").arg(p, sql, QString::number(sqlRead, 'g', 17)));
        check(!sql.contains(QLatin1Char(',')), "a number written for SQL holds a comma", context + QStringLiteral(": ") + sql);
    }
    return 0;
}
