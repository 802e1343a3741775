#include "calc/ResistorBands.h"

#include <QRegularExpression>

#include "platform/AppError.h"
#include "core/DataAccess.h"
#include "core/NumberFormat.h"
#include "core/Quantity.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kv {

namespace {

// The colours are kept as the catalogue documents them, blue-green-red (&HBBGGRR).
QColor fromBgr(unsigned bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

}  // namespace

const QList<BandColor> &BandColors()
{
    static const QList<BandColor> colors = {
        {0, QStringLiteral("Black"), fromBgr(0x000000)},   {1, QStringLiteral("Brown"), fromBgr(0x336699)},
        {2, QStringLiteral("Red"), fromBgr(0x0000FF)},     {3, QStringLiteral("Orange"), fromBgr(0x0080FF)},
        {4, QStringLiteral("Yellow"), fromBgr(0x00FFFF)},  {5, QStringLiteral("Green"), fromBgr(0x00FF00)},
        {6, QStringLiteral("Blue"), fromBgr(0xFF0000)},    {7, QStringLiteral("Violet"), fromBgr(0xC000C0)},
        {8, QStringLiteral("Gray"), fromBgr(0xC0C0C0)},    {9, QStringLiteral("White"), fromBgr(0xFFFFFF)},
        // The multiplier bands as resistors are marked: gold x0.1, silver x0.01.
        {-1, QStringLiteral("Gold"), fromBgr(0x3399CC)}, {-2, QStringLiteral("Silver"), fromBgr(0xFFCCCC)},
    };
    return colors;
}

BandColor BandColorOf(int digit)
{
    for (const BandColor &entry : BandColors())
        if (entry.digit == digit)
            return entry;
    return BandColor{digit, QString(), QColor()};
}

QString BandLegendText(const BandColor &entry)
{
    return QString::number(entry.digit) + QStringLiteral(" - ") + entry.name;
}

Bands BandDigits(double value)
{
    // Nothing to encode: the whole number 0 with no second figure.
    if (!std::isfinite(value) || value <= 0)
        return {0, 0, -1};
    // The value rounded to a whole number; values of a single figure are scaled
    // up until two figures show, each step lowering the multiplier by one.
    for (int shift = 0;; ++shift) {
        const double scaled = value * std::pow(10.0, shift);
        if (!std::isfinite(scaled))
            return {0, 0, -1};
        const QString whole = SqlNumber(scaled, QStringLiteral("0"));
        if (whole.size() >= 2)
            return {whole[0].digitValue(), whole[1].digitValue(), int(whole.size()) - 2 - shift};
    }
}

QStringList BandNames(const Bands &bands)
{
    QStringList names;
    for (int digit : {bands.first, bands.second, bands.multiplier}) {
        const QString name = BandColorOf(digit).name;
        names << (name.isEmpty() ? QStringLiteral("None") : name);
    }
    return names;
}

double SpecifiedValue(const QString &text, StandardPart part, const QLocale &locale)
{
    if (text.trimmed().isEmpty())
        return 0;
    const std::optional<double> value = ReadQuantity(text, part == StandardPart::Resistor ? Ohms : Microfarads, locale);
    if (!value)
        throw AppError(err::TypeMismatch, QStringLiteral("Type mismatch"));
    return *value;
}

QString StandardRowText(StandardPart part, double value, const QLocale &locale)
{
    // A second decimal shows only where it is a figure (0.47 Ohms, 910.0 Ohms).
    if (part == StandardPart::Resistor)
        return FormatNumber(value, QStringLiteral("#,###,##0.0#;-#,##0.0#"), locale) + QStringLiteral(" Ohms ");
    return FormatNumber(value, QStringLiteral("##,###,##0.0"), locale) + QStringLiteral(" MFD ");
}

QString StandardRangeQuery(StandardPart part, double specified)
{
    // Plain numbers with a decimal point, enough places for picofarads.
    const QString pattern = QStringLiteral("0.0##############");
    const QString table = part == StandardPart::Resistor ? QStringLiteral("Resistors") : QStringLiteral("Capacitors");
    return QStringLiteral("SELECT Value FROM ") + table + QStringLiteral(" ") + QStringLiteral("WHERE Value >= ")
        + SqlNumber(specified * StandardRangeLow, pattern) + QStringLiteral(" AND Value <= ")
        + SqlNumber(specified * StandardRangeHigh, pattern) + QStringLiteral(" ORDER BY Value;");
}

QList<double> NearestStandardValues(const QList<double> &ascending, double specified, int count)
{
    if (ascending.size() <= count)
        return ascending;
    if (count <= 0)
        return {};
    QList<qsizetype> order(ascending.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    // A stable sort keeps the lower value first when two are equally far away.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return std::fabs(ascending[a] - specified) < std::fabs(ascending[b] - specified);
    });
    order.resize(count);
    std::sort(order.begin(), order.end());
    QList<double> nearest;
    for (qsizetype i : order)
        nearest << ascending[i];
    return nearest;
}

QList<StandardRow> StandardRows(StandardPart part, const QList<double> &ascending, double specified)
{
    QList<StandardRow> rows;
    for (double value : NearestStandardValues(ascending, specified))
        rows << StandardRow{value, StandardRowText(part, value), BandDigits(value)};
    return rows;
}

QList<StandardRow> FindStandardRows(Connection &connection, StandardPart part, double specified)
{
    Recordset rs = connection.openRecordset(StandardRangeQuery(part, specified), CursorType::Static);
    QList<double> values;
    for (; !rs.eof(); rs.moveNext())
        values << rs.field(0).toDouble();
    rs.close();
    return StandardRows(part, values, specified);
}

}  // namespace kv
