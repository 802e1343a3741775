/*
 * Turns a typed quantity into a number in a field's unit, and a number back into text with an SI
 * prefix. ReadQuantity first tries the component marking, where a letter replaces the decimal
 * point, then a number followed by a prefix, a unit symbol or both. Either way it finds a power of
 * ten of the base unit, subtracts the field's scale and lets scaled apply the difference.
 * QuantityText goes the other way, while UnitName and UnitExample supply the wording for
 * QuantityRefusal.
 */
#include "core/Quantity.h"

#include "core/NumberFormat.h"

#include <QRegularExpression>

#include <cmath>

namespace kv {

namespace {

struct Prefix
{
    const char16_t *text;
    int exponent;
};

// Longest first, so "MEG" is not taken for "M" followed by "EG".
constexpr Prefix Prefixes[] = {{u"MEG", 6}, {u"Meg", 6}, {u"meg", 6}, {u"p", -12}, {u"n", -9}, {u"u", -6}, {u"\u00b5", -6},
                               {u"\u03bc", -6}, {u"m", -3}, {u"k", 3}, {u"K", 3}, {u"M", 6}, {u"G", 9}};

// Whether the quantity takes SI prefixes (a ratio, a percentage and an angle do not).
bool takesPrefixes(Quantity quantity)
{
    // A quantity turned down here still accepts its own symbol in exponentOf, but no marking such
    // as "4k7".
    return quantity != Quantity::Number && quantity != Quantity::Percent && quantity != Quantity::Angle;
}

// Whether `text` is a unit symbol of the quantity.
bool isSymbol(const QString &text, Quantity quantity)
{
    const auto any = [&](std::initializer_list<const char16_t *> symbols, Qt::CaseSensitivity cs) {
        for (const char16_t *symbol : symbols)
            if (text.compare(QString::fromUtf16(symbol), cs) == 0)
                return true;
        return false;
    };
    switch (quantity) {
    case Quantity::Number:
        return false;
    case Quantity::Voltage:
        return any({u"V", u"volt", u"volts"}, Qt::CaseInsensitive);
    case Quantity::Current:
        return any({u"A", u"amp", u"amps", u"ampere", u"amperes"}, Qt::CaseInsensitive);
    case Quantity::Resistance:
        return any({u"R", u"Ohm", u"Ohms", u"\u03a9", u"\u2126"}, Qt::CaseInsensitive);
    case Quantity::Capacitance:
        return any({u"F", u"farad", u"farads"}, Qt::CaseInsensitive);
    case Quantity::Frequency:
        return any({u"Hz"}, Qt::CaseInsensitive);
    case Quantity::Power:
        return any({u"W", u"watt", u"watts"}, Qt::CaseInsensitive);
    case Quantity::Percent:
        return any({u"%"}, Qt::CaseSensitive);
    case Quantity::Angle:
        return any({u"\u00b0", u"deg", u"degrees"}, Qt::CaseInsensitive);
    }
    return false;
}

// The power of ten of the base unit that the text after a number stands for (a
// prefix, a unit symbol or both); empty when it is neither.
std::optional<int> exponentOf(const QString &rest, Quantity quantity)
{
    // Checked ahead of takesPrefixes, so that "%" and "deg" are accepted although their quantities
    // take no prefix.
    if (isSymbol(rest, quantity))
        return 0;
    // Needs its own case: the loop below would split "MFD" into "M" and "FD", and "FD" is no
    // symbol of capacitance.
    if (quantity == Quantity::Capacitance && rest.compare(QLatin1String("MFD"), Qt::CaseInsensitive) == 0)
        return -6;
    if (!takesPrefixes(quantity))
        return std::nullopt;
    for (const Prefix &prefix : Prefixes) {
        const QString text = QString::fromUtf16(prefix.text);
        // Case counts here, unlike in the unit symbols: "mW" gives -3 and "MW" gives 6.
        if (!rest.startsWith(text))
            continue;
        const QString symbol = rest.mid(text.size());
        // What follows the prefix must be nothing or a complete symbol. "MEGOhm" leaves "Ohm" and
        // gives 6; "kV" in a resistance field leaves "V", so no prefix fits and the text is
        // refused.
        if (symbol.isEmpty() || isSymbol(symbol, quantity))
            return prefix.exponent;
    }
    return std::nullopt;
}

// The letter standing for the point in a marking ("4k7", "2R2", "4V7"), as a
// power of ten; empty when it is no such letter for the quantity.
std::optional<int> markingExponent(QChar letter, Quantity quantity)
{
    if (!takesPrefixes(quantity))
        return std::nullopt;
    // The unit's own letter may stand for the point, but only in a field of its quantity: "2R2" is
    // a marking for a resistance and not for a voltage.
    if (quantity == Quantity::Resistance && (letter == QLatin1Char('R') || letter == QLatin1Char('r')))
        return 0;
    if (quantity == Quantity::Voltage && (letter == QLatin1Char('V') || letter == QLatin1Char('v')))
        return 0;
    for (const Prefix &prefix : Prefixes)
        if (QString::fromUtf16(prefix.text) == QString(letter))
            return prefix.exponent;
    return std::nullopt;
}

// value × 10^exponent, to 15 significant digits so that "4.7" and "k" give 4700.
std::optional<double> scaled(double value, int exponent)
{
    if (exponent == 0)
        return value;
    // A negative exponent divides by a whole power of ten instead of multiplying by a fraction
    // such as 0.001, which a double cannot hold exactly.
    const double power = std::pow(10.0, std::abs(exponent));
    const double result = exponent > 0 ? value * power : value / power;
    if (!std::isfinite(result))
        return std::nullopt;
    return QString::number(result, 'g', 15).toDouble();
}

}  // namespace

std::optional<double> ReadQuantity(const QString &text, Unit unit, const QLocale &locale)
{
    // White space carries no meaning anywhere ("4 k7", "1 000").
    const QString compact = text.simplified().remove(QLatin1Char(' '));
    if (compact.isEmpty())
        return std::nullopt;

    // A marking: digits, the letter that stands for the point, digits, and an
    // optional unit symbol ("4k7", "R47", "4n7F").
    static const QRegularExpression marking(QStringLiteral("^([+-]?)([0-9]*)([^0-9+-])([0-9]+)(.*)$"));
    // An ordinary decimal fits the pattern too: "4.5V" is split at its point. The point is no
    // marking letter, so markingExponent returns nothing and the text goes on to the general
    // reading below.
    const QRegularExpressionMatch m = marking.match(compact);
    if (m.hasMatch()) {
        const std::optional<int> exponent = markingExponent(m.captured(3).at(0), unit.quantity);
        const QString symbol = m.captured(5);
        if (exponent && (symbol.isEmpty() || isSymbol(symbol, unit.quantity))) {
            // Built with a point whatever the user's locale is, and therefore read with the C
            // locale. "R47" has no leading digits and becomes "0.47".
            const QString digits = m.captured(1) + (m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2)) + QLatin1Char('.')
                                   + m.captured(4);
            // "4n7" in a picofarad field: 4.7 with exponent -9 - (-12) = 3 gives 4700.
            return scaled(QLocale::c().toDouble(digits), *exponent - unit.scale);
        }
    }

    QString rest;
    const std::optional<double> number = ReadLeadingNumber(compact, &rest, locale);
    if (!number)
        return std::nullopt;
    if (rest.isEmpty())
        return number;  // in the field's own unit
    const std::optional<int> exponent = exponentOf(rest, unit.quantity);
    if (!exponent)
        return std::nullopt;
    // "100n" in a microfarad field: -9 - (-6) = -3, so 100 is divided by 1000 and gives 0.1.
    return scaled(*number, *exponent - unit.scale);
}

QString UnitName(Unit unit)
{
    QString base;
    switch (unit.quantity) {
    case Quantity::Number:
        return QStringLiteral("a number");
    case Quantity::Voltage:
        base = QStringLiteral("volts");
        break;
    case Quantity::Current:
        base = QStringLiteral("amperes");
        break;
    case Quantity::Resistance:
        base = QStringLiteral("ohms");
        break;
    case Quantity::Capacitance:
        base = QStringLiteral("farads");
        break;
    case Quantity::Frequency:
        base = QStringLiteral("hertz");
        break;
    case Quantity::Power:
        base = QStringLiteral("watts");
        break;
    case Quantity::Percent:
        return QStringLiteral("percent");
    case Quantity::Angle:
        return QStringLiteral("degrees");
    }
    // A scale without a case here gets the bare base name, so a unit with a new scale needs its
    // own case.
    switch (unit.scale) {
    case -3:
        return QStringLiteral("milli") + base;
    case -6:
        return QStringLiteral("micro") + base;
    case -12:
        return QStringLiteral("pico") + base;
    default:
        return base;
    }
}

QString UnitExample(Unit unit)
{
    QString example;
    switch (unit.quantity) {
    case Quantity::Number:
        example = QStringLiteral("100");
        break;
    case Quantity::Voltage:
        example = QStringLiteral("12 or 4.5 V");
        break;
    case Quantity::Current:
        example = unit.scale == 0 ? QStringLiteral("1.5 or 10 mA") : QStringLiteral("20 or 0.02 A");
        break;
    case Quantity::Resistance:
        example = QStringLiteral("470, 4k7 or 1.5 MOhm");
        break;
    case Quantity::Capacitance:
        example = unit.scale == -12 ? QStringLiteral("470 or 4n7") : unit.scale == -6 ? QStringLiteral("0.1, 100n or 2u2")
                                                                                      : QStringLiteral("0.001 or 100u");
        break;
    case Quantity::Frequency:
        example = QStringLiteral("1000 or 1 kHz");
        break;
    case Quantity::Power:
        example = unit.scale == 0 ? QStringLiteral("0.25 or 250 mW") : QStringLiteral("500 or 0.5 W");
        break;
    case Quantity::Percent:
        example = QStringLiteral("5 or 5 %");
        break;
    case Quantity::Angle:
        example = QStringLiteral("45");
        break;
    }
    // The examples are written with a point and then given the default locale's separator, the one
    // ReadQuantity goes by when no locale is passed.
    return example.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

QString QuantityRefusal(const QString &name, Unit unit)
{
    if (unit.quantity == Quantity::Number)
        return QStringLiteral("Please enter the %1 as a number, such as %2").arg(name, UnitExample(unit));
    return QStringLiteral("Please enter the %1 as a number of %2, such as %3").arg(name, UnitName(unit), UnitExample(unit));
}

QString QuantityText(double value, const QString &symbol, const QLocale &locale)
{
    if (!std::isfinite(value))
        return {};
    static const std::pair<int, const char16_t *> prefixes[] = {{9, u"G"},  {6, u"M"},  {3, u"k"},      {0, u""},
                                                                {-3, u"m"}, {-6, u"\u00b5"}, {-9, u"n"}, {-12, u"p"}};
    // The prefix from the value as it is rounded to four figures, so that
    // 999.96 is written "1 k" and not "1000".
    const double rounded = value == 0 ? 0 : QString::number(value, 'g', 4).toDouble();
    int exponent = 0;
    const char16_t *prefix = u"";
    // Runs from the largest prefix down and stops at the first whose power the value reaches:
    // 0.01235 passes over k and the empty prefix and stops at milli. A value below 1e-12 reaches
    // none and keeps pico.
    for (const auto &[power, name] : prefixes) {
        exponent = power;
        prefix = name;
        if (std::fabs(rounded) >= std::pow(10.0, power))
            break;
    }
    // Zero reaches no power either and would otherwise be written with pico.
    if (rounded == 0) {
        exponent = 0;
        prefix = u"";
    }
    // From 1000 G upwards no larger prefix is left, so four digits can stand before the point and
    // the locale may group them; the separator is taken out again.
    QString number = locale.toString(rounded / std::pow(10.0, exponent), 'g', 4);
    number.remove(locale.groupSeparator());
    return number + QLatin1Char(' ') + QString::fromUtf16(prefix) + symbol;
}

}  // namespace kv
