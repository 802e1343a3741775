// Reading numbers out of typed text and writing numbers with picture patterns.
//
// Display text uses the system locale's decimal and grouping characters; text
// that goes into SQL always uses "." and never groups.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

namespace kv {

// Leading-number reading: blanks, tabs and line feeds anywhere are ignored; the
// longest leading decimal number (sign, digits, one point, exponent) is taken with
// "." as the decimal point whatever the locale; anything else reads as 0.
double ReadNumber(const QString &text);

// Keeps only "0"-"9" and "." of the trimmed text. Empty text or Null gives Null
// when nullIfEmpty, else the number 0.
QVariant StripToNumber(const QVariant &value, bool nullIfEmpty);

// Default number-to-text conversion: at most 15 significant digits for a double
// (7 for a float), no grouping, no trailing zeros, the locale's decimal separator,
// scientific notation such as 1E-05 for very small or very large magnitudes.
QString NumberText(double value, const QLocale &locale = QLocale::system());
QString NumberText(float value, const QLocale &locale = QLocale::system());

// Picture patterns: "0" digit always shown, "#" digit shown when significant,
// "," in the integer part groups thousands, "." decimal point (kept even when no
// decimal follows), "%" multiplies by 100, ";" separates the negative section;
// named patterns "standard" and "scientific". Other characters are copied.
QString FormatNumber(double value, const QString &pattern, const QLocale &locale = QLocale::system());

// The same pattern written for SQL text: "." as decimal point, no grouping.
QString SqlNumber(double value, const QString &pattern);

// Date and time patterns: "MM/DD/YYYY", "HH:MM:SS" (MM after HH is minutes) and
// "Long Time" (the locale's long time format, without a time zone).
QString FormatDateTime(const QDateTime &value, const QString &pattern, const QLocale &locale = QLocale::system());

// The program-wide version text: major "#0", minor "00", revision "0000".
QString VersionText(int major, int minor, int revision);

}  // namespace kv
