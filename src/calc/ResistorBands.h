// Colour bands of standard parts, and the rows of the standard resistor and
// capacitor windows: which catalogue values lie near a specified value, their
// texts and their bands. No window code here.
#pragma once

#include <QColor>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace kv {

class Connection;

// One band colour of the legend: the digit it stands for, its name and colour.
struct BandColor
{
    int digit = 0;
    QString name;   // "Black" ... "White", "Gold", "Silver"; empty for a digit without a colour
    QColor color;   // invalid for a digit without a colour
};

// The twelve band colours in legend order: digits 0 to 9, then -1 Gold and -2 Silver.
const QList<BandColor> &BandColors();
// The colour of a band digit; a digit outside the legend gives an empty entry.
BandColor BandColorOf(int digit);
// The legend text of an entry: "0 - Black", "-1 - Gold".
QString BandLegendText(const BandColor &entry);

// The three bands of a value: two figures and the power of ten that follows them.
struct Bands
{
    int first = 0;
    int second = 0;
    int multiplier = 0;
    bool operator==(const Bands &) const = default;
};

// The bands of a value. From 10 up, the value rounded to a whole number gives
// its first two digits and, as multiplier, the count of the digits after them
// (4 700 -> 4, 7, 2). Below that the two leading figures are kept and the
// multiplier goes negative: -1 (Gold) for 1.0 to 9.9 (4.7 -> 4, 7, -1), -2
// (Silver) for 0.10 to 0.99. Smaller values get their true (negative) multiplier,
// which has no colour in the legend.
Bands BandDigits(double value);
// The colour names of the three bands; a band without a colour is named "None".
QStringList BandNames(const Bands &bands);

// The two windows that list standard values.
enum class StandardPart { Resistor, Capacitor };

// Rows of a window, and the range searched around the specified value.
inline constexpr int StandardRowCount = 9;
inline constexpr double StandardRangeLow = 0.875;
inline constexpr double StandardRangeHigh = 1.125;

struct StandardRow
{
    double value = 0;
    QString text;
    Bands bands;
};

// The specified value of a window, in ohms or microfarads; an empty text gives 0.
// Read as a quantity of the part (ReadQuantity): as the calculators write it,
// in the locale's way ("4,3 K Ohms" in German, "1,200 Ohms", "0.47 MFD",
// "470 pF"), or as a part is marked ("4k7", "2R2", "10M", "100n"). Throws a
// type mismatch (13) for any other text ("abc", "1.2.3", "Ohms", "5 V").
double SpecifiedValue(const QString &text, StandardPart part, const QLocale &locale = QLocale());

// The row text of a value: "910.0 Ohms ", "100.0 MFD " (with the trailing blank).
QString StandardRowText(StandardPart part, double value, const QLocale &locale = QLocale());

// The query of the catalogue values within the range around the specified value.
QString StandardRangeQuery(StandardPart part, double specified);

// At most `count` of the values (ascending): all of them when they fit, else the
// ones nearest the specified value (the lower one on a tie), still ascending.
QList<double> NearestStandardValues(const QList<double> &ascending, double specified, int count = StandardRowCount);

// The rows a window shows for the catalogue values found (ascending).
QList<StandardRow> StandardRows(StandardPart part, const QList<double> &ascending, double specified);

// Reads the catalogue values in range over the connection and makes the rows.
QList<StandardRow> FindStandardRows(Connection &connection, StandardPart part, double specified);

}  // namespace kv
