#include "core/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <system_error>

// Numbers are turned into text through an exact decimal form: the shortest digit
// string that reads back as the same double (or float), taken to 15 significant
// digits. Rounding works on those digits, half away from zero, so 2.675 with
// "0.00" gives 2.68 as written and not 2.67 as its binary neighbour would.
//
// NaN and infinity have no sensible picture; FormatNumber, SqlNumber and
// NumberText write them as empty text (never "nan" or "inf").

namespace kv {

namespace {

// value = 0.d1d2...dn x 10^point; no leading or trailing zeros in digits;
// empty digits mean zero.
struct Decimal
{
    std::string digits;
    int point = 0;

    bool isZero() const { return digits.empty(); }
    char digitAt(int index) const
    {
        return index >= 0 && index < int(digits.size()) ? digits[size_t(index)] : '0';
    }
};

// Reads the output of std::to_chars in scientific form ("2.675e+00", "5e-07").
Decimal fromScientific(const char *first, const char *last)
{
    Decimal d;
    const char *p = first;
    for (; p != last && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            d.digits.push_back(*p);
    }
    int exponent = 0;
    if (p != last)
        std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, last, exponent);
    const size_t firstNonZero = d.digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos)
        return Decimal{};
    // to_chars writes one digit before the point, and it is not a zero.
    d.point = exponent + 1;
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    return d;
}

template <typename T>
Decimal decimalOf(T magnitude)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    return fromScientific(buffer, result.ptr);
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
void roundDigits(Decimal &d, int keep)
{
    if (keep >= int(d.digits.size()))
        return;
    if (keep < 0) {
        d = Decimal{};
        return;
    }
    const bool up = d.digits[size_t(keep)] >= '5';
    d.digits.resize(size_t(keep));
    if (up) {
        while (!d.digits.empty() && d.digits.back() == '9')
            d.digits.pop_back();
        if (d.digits.empty()) {
            d.digits.push_back('1');
            d.point += 1;
        } else {
            d.digits.back() = char(d.digits.back() + 1);
        }
    }
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    if (d.digits.empty())
        d = Decimal{};
}

void roundToDecimals(Decimal &d, int decimals)
{
    if (!d.isZero())
        roundDigits(d, d.point + decimals);
}

QString exponentText(int exponent, bool alwaysSign, int minDigits)
{
    QString text = exponent < 0 ? QStringLiteral("-") : (alwaysSign ? QStringLiteral("+") : QString());
    text += QString::number(std::abs(exponent)).rightJustified(std::max(minDigits, 1), QLatin1Char('0'));
    return text;
}

// ---------------------------------------------------------------------------
// Default conversion

template <typename T>
QString plainNumberText(T value, int precision, const QString &decimalPoint)
{
    if (!std::isfinite(value))
        return QString();
    // The digits of the value itself (a float widened exactly to a double), not
    // of its shortest text: rounding that text again could round twice
    // (1.01412048E+31, shortest 1.0141205E+31, would give 1.014121E+31).
    Decimal d = decimalOf(static_cast<double>(std::fabs(value)));
    roundDigits(d, precision);
    if (d.isZero())
        return QStringLiteral("0");

    QString text = value < 0 ? QStringLiteral("-") : QString();
    const int exponent = d.point - 1;
    const QString digits = QString::fromLatin1(d.digits.data(), qsizetype(d.digits.size()));
    if (exponent > -5 && exponent < precision) {
        if (d.point <= 0) {
            text += QLatin1Char('0') + decimalPoint + QString(-d.point, QLatin1Char('0')) + digits;
        } else {
            QString whole;
            for (int i = 0; i < d.point; ++i)
                whole += QLatin1Char(d.digitAt(i));
            text += whole;
            if (d.point < digits.size())
                text += decimalPoint + digits.mid(d.point);
        }
    } else {
        text += digits.left(1);
        if (digits.size() > 1)
            text += decimalPoint + digits.mid(1);
        text += QLatin1Char('E') + exponentText(exponent, true, 2);
    }
    return text;
}

// ---------------------------------------------------------------------------
// Picture patterns

struct Token
{
    enum Kind { Literal, Digit, Point, Exponent };
    Kind kind = Literal;
    QString text;      // Literal
    bool zero = false; // Digit: "0" (always shown) rather than "#"
    int phase = 0;     // 0 integer part, 1 fraction, 2 after the exponent
};

struct Section
{
    QList<Token> tokens;
    bool grouping = false;
    bool percent = false;
    int intPlaces = 0;
    int intMin = 0;        // integer digits always written ("#00" -> 2)
    int fracPlaces = 0;
    int fracMin = 0;       // fraction digits always written ("0.00##" -> 2)
    bool exponent = false;
    bool exponentSign = false; // "E+": sign always written; "E-": only a minus
    int exponentMin = 0;
};

struct Symbols
{
    QString decimalPoint;
    QString groupSeparator;
    bool grouping = true;
};

// Splits at ";" outside quoted text and escapes.
QStringList splitSections(const QString &pattern)
{
    QStringList sections(1);
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            sections.last() += c;
            ++i;
            sections.last() += pattern.at(i);
            continue;
        } else if (!quoted && c == QLatin1Char(';')) {
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

Section parseSection(const QString &text)
{
    Section s;
    int phase = 0;
    int firstIntZero = -1;
    int lastFracZero = -1;
    auto literal = [&](const QString &t) {
        if (!s.tokens.isEmpty() && s.tokens.last().kind == Token::Literal && s.tokens.last().phase == phase)
            s.tokens.last().text += t;
        else
            s.tokens.append(Token{Token::Literal, t, false, phase});
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            const qsizetype end = text.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? text.size() : end;
            literal(text.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < text.size())
                literal(QString(text.at(++i)));
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            const bool zero = c == QLatin1Char('0');
            if (phase == 0) {
                if (zero && firstIntZero < 0)
                    firstIntZero = s.intPlaces;
                ++s.intPlaces;
                s.tokens.append(Token{Token::Digit, QString(), zero, phase});
            } else if (phase == 1) {
                ++s.fracPlaces;
                if (zero)
                    lastFracZero = s.fracPlaces;
                s.tokens.append(Token{Token::Digit, QString(), zero, phase});
            } else {
                // Exponent digits: each "0" is a digit always written.
                if (zero)
                    ++s.exponentMin;
            }
        } else if (c == QLatin1Char('.') && phase == 0) {
            s.tokens.append(Token{Token::Point, QString(), false, phase});
            phase = 1;
        } else if (c == QLatin1Char(',') && phase == 0) {
            s.grouping = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && phase < 2 && i + 1 < text.size()
                   && (text.at(i + 1) == QLatin1Char('+') || text.at(i + 1) == QLatin1Char('-'))) {
            s.exponent = true;
            s.exponentSign = text.at(i + 1) == QLatin1Char('+');
            s.tokens.append(Token{Token::Exponent, QString(c), false, phase});
            phase = 2;
            ++i;
        } else {
            if (c == QLatin1Char('%'))
                s.percent = true;
            literal(QString(c));
        }
    }

    // Without any integer placeholder the integer digits still need a place:
    // they go right before the decimal point (or the exponent, or the end).
    if (s.intPlaces == 0) {
        qsizetype at = 0;
        while (at < s.tokens.size() && s.tokens.at(at).phase == 0 && s.tokens.at(at).kind == Token::Literal)
            ++at;
        s.tokens.insert(at, Token{Token::Digit, QString(), false, 0});
        s.intPlaces = 1;
    }
    s.intMin = firstIntZero < 0 ? 0 : s.intPlaces - firstIntZero;
    s.fracMin = std::max(lastFracZero, 0);
    return s;
}

// Writes the magnitude with one section; *isZero tells whether it rounded to zero.
QString renderSection(const Section &s, Decimal d, const Symbols &sym, bool *isZero)
{
    if (s.percent && !d.isZero())
        d.point += 2;

    int exponent = 0;
    if (s.exponent) {
        if (!d.isZero()) {
            exponent = d.point - 1;
            d.point = 1;
            roundToDecimals(d, s.fracPlaces);
            if (d.point > 1) { // 9.996 -> 10.00: carry into the exponent
                exponent += d.point - 1;
                d.point = 1;
            }
        }
    } else {
        roundToDecimals(d, s.fracPlaces);
    }
    *isZero = d.isZero();
    if (d.isZero())
        exponent = 0;

    // Integer digits, padded to the minimum count.
    std::string whole;
    for (int i = 0; i < d.point; ++i)
        whole.push_back(d.digitAt(i));
    if (int(whole.size()) < s.intMin)
        whole.insert(0, size_t(s.intMin - int(whole.size())), '0');

    // Fraction digits: "#" places drop trailing zeros, "0" places keep them.
    int shownFrac = s.fracMin;
    for (int i = s.fracPlaces; i > shownFrac; --i) {
        if (d.digitAt(d.point + i - 1) != '0') {
            shownFrac = i;
            break;
        }
    }

    const bool group = s.grouping && sym.grouping;

    // The integer part is filled from the right: each placeholder takes one digit,
    // the leftmost takes all that remain.
    QString head;
    int remaining = int(whole.size());
    int written = 0;
    int placesLeft = s.intPlaces;
    qsizetype firstAfterInteger = 0;
    while (firstAfterInteger < s.tokens.size() && s.tokens.at(firstAfterInteger).phase == 0
           && s.tokens.at(firstAfterInteger).kind != Token::Point
           && s.tokens.at(firstAfterInteger).kind != Token::Exponent)
        ++firstAfterInteger;
    for (qsizetype t = firstAfterInteger - 1; t >= 0; --t) {
        const Token &token = s.tokens.at(t);
        if (token.kind == Token::Literal) {
            head.prepend(token.text);
            continue;
        }
        --placesLeft;
        const int take = placesLeft == 0 ? remaining : std::min(1, remaining);
        for (int k = 0; k < take; ++k) {
            if (group && written > 0 && written % 3 == 0)
                head.prepend(sym.groupSeparator);
            head.prepend(QLatin1Char(whole[size_t(remaining - 1)]));
            --remaining;
            ++written;
        }
    }

    QString tail;
    int fracIndex = 0;
    for (qsizetype t = firstAfterInteger; t < s.tokens.size(); ++t) {
        const Token &token = s.tokens.at(t);
        switch (token.kind) {
        case Token::Literal:
            tail += token.text;
            break;
        case Token::Point:
            tail += sym.decimalPoint;
            break;
        case Token::Digit:
            if (fracIndex < shownFrac)
                tail += QLatin1Char(d.digitAt(d.point + fracIndex));
            ++fracIndex;
            break;
        case Token::Exponent:
            tail += token.text + exponentText(exponent, s.exponentSign, s.exponentMin);
            break;
        }
    }
    return head + tail;
}

QString formatWith(double value, const QString &pattern, const Symbols &sym)
{
    if (!std::isfinite(value))
        return QString();

    const QString named = pattern.trimmed().toLower();
    QString picture = pattern;
    if (named.isEmpty())
        return plainNumberText(value, 15, sym.decimalPoint);
    if (named == QLatin1String("standard"))
        picture = QStringLiteral("#,##0.00");
    else if (named == QLatin1String("scientific"))
        picture = QStringLiteral("0.00E+00");

    const QStringList texts = splitSections(picture);
    const Section positive = parseSection(texts.at(0));
    std::optional<Section> negative;
    std::optional<Section> zero;
    if (texts.size() > 1 && !texts.at(1).isEmpty())
        negative = parseSection(texts.at(1));
    if (texts.size() > 2 && !texts.at(2).isEmpty())
        zero = parseSection(texts.at(2));

    // First to 15 significant digits, the most a double promises: the sum that
    // should be 186.5 and is held as 186.49999999999997 then rounds as 186.5.
    Decimal magnitude = decimalOf(std::fabs(value));
    roundDigits(magnitude, 15);
    bool isZero = false;
    QString text;
    if (value < 0) {
        text = renderSection(negative ? *negative : positive, magnitude, sym, &isZero);
        if (!isZero && !negative)
            text.prepend(QLatin1Char('-'));
    } else {
        text = renderSection(positive, magnitude, sym, &isZero);
    }
    if (isZero) // never "-0": a zero result takes the zero or positive section
        text = renderSection(zero ? *zero : positive, Decimal{}, sym, &isZero);
    return text;
}

// Drops the time-zone field ("t", outside quoted text) and a blank next to it.
QString withoutTimeZone(const QString &format)
{
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            result += c;
        } else if (!quoted && c == QLatin1Char('t')) {
            while (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('t'))
                ++i;
            if (!result.isEmpty() && result.back().isSpace())
                result.chop(1);
            else if (i + 1 < format.size() && format.at(i + 1).isSpace())
                ++i;
        } else {
            result += c;
        }
    }
    return result.trimmed();
}

} // namespace

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QChar singleChar(const QString &text)
{
    return text.size() == 1 ? text.at(0) : QChar();
}

// Reads the number at the start of `s` (white space already removed) and sets
// *length to the characters it took; empty when no digit starts it or the value
// is beyond the double range.
//
// The decimal point is "." or the locale's decimal separator, whichever of the
// two the digits use; when both appear, the last one is the point and the other
// one groups thousands ("1.234,5" in German, "1,234.5" in English). The locale's
// group separator groups as well. A grouping mark counts only where thousands
// are grouped: after a first group of one to three digits not starting with 0,
// and followed by exactly three digits; anywhere else the number ends before it
// ("1,5" in English reads 1, "0,012" in English reads 0). Blank group separators
// (French) are white space and were dropped before.
std::optional<double> scanNumber(const QString &s, const QLocale &locale, qsizetype *length)
{
    *length = 0;
    const QChar localePoint = singleChar(locale.decimalPoint());
    const QChar localeGroup = singleChar(locale.groupSeparator());
    auto isMark = [&](QChar c) {
        return c == QLatin1Char('.') || (!localePoint.isNull() && c == localePoint) || (!localeGroup.isNull() && c == localeGroup);
    };

    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }

    // Which character is the decimal point: look at the run of digits and marks.
    qsizetype runEnd = i;
    bool hasDot = false;
    bool hasLocalePoint = false;
    QChar lastPointLike;
    while (runEnd < s.size() && (isDigit(s[runEnd]) || isMark(s[runEnd]))) {
        const QChar c = s[runEnd];
        if (c == QLatin1Char('.') || c == localePoint) {
            hasDot = hasDot || c == QLatin1Char('.');
            hasLocalePoint = hasLocalePoint || c == localePoint;
            lastPointLike = c;
        }
        ++runEnd;
    }
    QChar point = QLatin1Char('.');
    if (hasDot && hasLocalePoint)
        point = lastPointLike;
    else if (hasLocalePoint)
        point = localePoint;

    std::string number;
    size_t mantissaDigits = 0;
    qsizetype groupDigits = 0;  // digits since the start or the last grouping mark
    bool grouped = false;
    auto digitsFollow = [&](qsizetype from) {
        for (qsizetype k = from; k < from + 3; ++k)
            if (k >= s.size() || !isDigit(s[k]))
                return false;
        return from + 3 >= s.size() || !isDigit(s[from + 3]);
    };
    while (i < s.size()) {
        const QChar c = s[i];
        if (isDigit(c)) {
            number.push_back(char(c.unicode()));
            ++mantissaDigits;
            ++groupDigits;
            ++i;
        } else if (c != point && isMark(c)) {
            const bool firstGroupOk = !grouped && groupDigits >= 1 && groupDigits <= 3 && number.front() != '0';
            const bool laterGroupOk = grouped && groupDigits == 3;
            if (!(firstGroupOk || laterGroupOk) || !digitsFollow(i + 1))
                break;
            grouped = true;
            groupDigits = 0;
            ++i;
        } else {
            break;
        }
    }
    if (i < s.size() && s[i] == point) {
        ++i;
        std::string fraction;
        while (i < s.size() && isDigit(s[i]))
            fraction.push_back(char(s[i++].unicode()));
        mantissaDigits += fraction.size();
        if (!fraction.empty())
            number += '.' + fraction;
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (number.front() == '.')
        number.insert(0, 1, '0');
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) {
            if (s[j] == QLatin1Char('-'))
                exponent.push_back('-');
            ++j;
        }
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j]))
                exponent.push_back(char(s[j++].unicode()));
            number += exponent;
            i = j;
        }
    }

    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    *length = i;
    return negative ? -value : value;
}

QString withoutWhiteSpace(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (const QChar c : text)
        if (!c.isSpace())
            s += c;
    return s;
}

}  // namespace

double ReadNumber(const QString &text, const QLocale &locale)
{
    qsizetype length = 0;
    return scanNumber(withoutWhiteSpace(text), locale, &length).value_or(0.0);
}

std::optional<double> ReadLeadingNumber(const QString &text, QString *rest, const QLocale &locale)
{
    const QString s = withoutWhiteSpace(text);
    qsizetype length = 0;
    const std::optional<double> value = scanNumber(s, locale, &length);
    if (rest)
        *rest = value ? s.mid(length) : s;
    return value;
}

QVariant StripToNumber(const QVariant &value, bool nullIfEmpty)
{
    if (!value.isValid() || value.isNull() || value.toString().isEmpty())
        return nullIfEmpty ? QVariant() : QVariant(0);
    // Trimming first changes nothing: blanks are dropped by the filter anyway.
    const QString text = value.toString().trimmed();
    QString kept;
    for (const QChar c : text) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'))
            kept += c;
    }
    return QVariant(kept);
}

QString NumberText(double value, const QLocale &locale)
{
    return plainNumberText(value, 15, locale.decimalPoint());
}

QString NumberText(float value, const QLocale &locale)
{
    return plainNumberText(value, 7, locale.decimalPoint());
}

QString FormatNumber(double value, const QString &pattern, const QLocale &locale)
{
    // "." always reads back as a decimal point, so a locale that groups with it
    // writes its numbers ungrouped: "1500 Ohms", never "1.500 Ohms".
    const QString group = locale.groupSeparator();
    return formatWith(value, pattern, Symbols{locale.decimalPoint(), group, group != QLatin1String(".")});
}

QString SqlNumber(double value, const QString &pattern)
{
    return formatWith(value, pattern, Symbols{QStringLiteral("."), QString(), false});
}

QString FormatDateTime(const QDateTime &value, const QString &pattern, const QLocale &locale)
{
    if (!value.isValid())
        return QString();
    const QString key = pattern.trimmed().toLower();
    if (key == QLatin1String("mm/dd/yyyy"))
        return value.date().toString(QStringLiteral("MM/dd/yyyy"));
    if (key == QLatin1String("hh:mm:ss"))
        return value.time().toString(QStringLiteral("HH:mm:ss"));
    if (key == QLatin1String("long time"))
        return locale.toString(value.time(), withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
    // Anything else is taken as a format of the toolkit's own notation.
    return locale.toString(value, pattern);
}

QString VersionText(int major, int minor, int revision)
{
    return SqlNumber(major, QStringLiteral("#0")) + QLatin1Char('.') + SqlNumber(minor, QStringLiteral("00"))
        + QLatin1Char('.') + SqlNumber(revision, QStringLiteral("0000"));
}

} // namespace kv
