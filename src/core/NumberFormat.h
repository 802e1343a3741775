// Reading numbers out of typed text and writing numbers with picture patterns.
//
// Display text uses the locale's decimal and grouping characters (QLocale(), the
// system's unless a default was set); text that goes into SQL always uses "."
// and never groups. Every text written for a field reads back as the same
// number: ReadNumber takes "." and the locale's decimal separator, and skips the
// grouping marks the writers put in. Where the locale groups with "." (German)
// numbers are written without grouping, since "." always reads as a point.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <optional>

namespace kv {

// Leading-number reading: white space anywhere is ignored; the longest leading
// decimal number (sign, digits, one point, exponent) is taken; anything else, and
// a number beyond the double range, reads as 0. The point is "." or the locale's
// decimal separator; when the digits hold both, the last one is the point and the
// other groups thousands ("1.234,5" or "1,234.5"). A grouping mark (also the
// locale's group separator) counts only between thousands: "1,500" reads 1500,
// "1,5" in English reads 1, while "1,5" in German reads 1.5.
double ReadNumber(const QString &text, const QLocale &locale = QLocale());

// The leading number as ReadNumber reads it, and in *rest the text after it with
// white space removed; empty (rest the whole text) when the text does not start
// with a number or the number is beyond the double range.
std::optional<double> ReadLeadingNumber(const QString &text, QString *rest, const QLocale &locale = QLocale());

// Keeps only "0"-"9" and "." of the trimmed text. Empty text or Null gives Null
// when nullIfEmpty, else the number 0.
QVariant StripToNumber(const QVariant &value, bool nullIfEmpty);

// Default number-to-text conversion: at most 15 significant digits for a double
// (7 for a float), rounded half away from zero, no grouping, no trailing zeros,
// the locale's decimal separator, scientific notation such as 1E-05 for very
// small or very large magnitudes.
QString NumberText(double value, const QLocale &locale = QLocale());
QString NumberText(float value, const QLocale &locale = QLocale());

// Picture patterns: "0" digit always shown, "#" digit shown when significant,
// "," in the integer part groups thousands, "." decimal point (kept even when no
// decimal follows), "%" multiplies by 100, ";" separates the negative section;
// named patterns "standard" and "scientific". Other characters are copied.
// The value is first taken to 15 significant digits (all a double promises, so
// 186.49999999999997 is 186.5), then rounded to the pattern's decimals half away
// from zero.
QString FormatNumber(double value, const QString &pattern, const QLocale &locale = QLocale());

// The same pattern written for SQL text: "." as decimal point, no grouping.
QString SqlNumber(double value, const QString &pattern);

// Date and time patterns: "MM/DD/YYYY", "HH:MM:SS" (MM after HH is minutes) and
// "Long Time" (the locale's long time format, without a time zone).
QString FormatDateTime(const QDateTime &value, const QString &pattern, const QLocale &locale = QLocale::system());

// The program-wide version text: major "#0", minor "00", revision "0000".
QString VersionText(int major, int minor, int revision);

}  // namespace kv
