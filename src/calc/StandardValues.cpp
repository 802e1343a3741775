#include "calc/StandardValues.h"

#include "core/DataAccess.h"
#include "core/WorkingConnection.h"
#include "core/NumberFormat.h"
#include "core/ProgramValues.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace kv {

namespace {

// The first column of every row, in the rows' order.
QVector<double> firstColumn(Recordset &rs)
{
    QVector<double> values;
    for (; !rs.eof(); rs.moveNext())
        values << rs.field(0).toDouble();
    return values;
}

}  // namespace

std::optional<float> NearestStandardValue(const QVector<double> &ascending, double value)
{
    std::optional<float> best;
    float bestDeviation = 0;
    for (const double v : ascending) {
        const float candidate = float(v);
        if (candidate == float(value))
            return candidate;
        const float deviation = float(std::fabs(value - candidate) / value);
        if (!best || deviation < bestDeviation) {
            best = candidate;
            bestDeviation = deviation;
        }
    }
    return best;
}

namespace {

// `x` with `decimals` figures after the point, or with the few more it needs
// to be written exactly when three significant figures do that (4.99 is not
// "5.0"; 4.7 stays "4.7" and a computed 4.987 stays "5.0").
QString resistorFigures(double x, int decimals, bool optionalSecond = false)
{
    const auto exact = [x](int places) {
        const double scale = std::pow(10.0, places);
        return std::abs(std::round(x * scale) / scale - x) <= 1e-9 * std::abs(x);
    };
    const int most = x != 0 && std::isfinite(x) ? std::max(decimals, 2 - int(std::floor(std::log10(std::abs(x))))) : decimals;
    if (!exact(decimals))
        for (int places = decimals + 1; places <= most; ++places)
            if (exact(places))
                return FormatNumber(x, QStringLiteral("#0.") + QString(places, QLatin1Char('0')));
    return FormatNumber(x, decimals == 0 ? QStringLiteral("#0")
                                         : QStringLiteral("#0.") + QString(decimals, QLatin1Char('0')) + (optionalSecond ? QStringLiteral("#") : QString()));
}

}  // namespace

QString ResistorText(double v)
{
    // Parts below one ohm have two figures after the point (0.47 Ohms). A
    // finer series' value keeps the figures it needs (4.99 K Ohms, 10.2 K Ohms).
    if (v > 0 && v < 1)
        return resistorFigures(v, 1, true) + QStringLiteral(" Ohms");
    if (v < 10)
        return resistorFigures(v, 1) + QStringLiteral(" Ohms");
    if (v < 1000)
        return resistorFigures(v, 0) + QStringLiteral(" Ohms");
    if (v < 10000)
        return resistorFigures(v / 1000, 1) + QStringLiteral(" K Ohms");
    if (v < 1000000)
        return resistorFigures(v / 1000, 0) + QStringLiteral(" K Ohms");
    if (v < 10000000)
        return resistorFigures(v / 1000000, 1) + QStringLiteral(" M Ohms");
    return resistorFigures(v / 1000000, 0) + QStringLiteral(" M Ohms");
}

SearchWindow ResistorWindow(double value)
{
    // Four places keep the window at plus and minus 10 percent for the parts
    // below one ohm too (one place would make 0.12 search 0.1 to 0.1).
    return {SqlNumber(value - value * 0.1, QStringLiteral("#0.0###")), SqlNumber(value * 0.1 + value, QStringLiteral("#0.0###"))};
}

QVariant GetStandardResistor(double value, bool asText)
{
    // A value the search window cannot be written for has no standard part.
    if (!std::isfinite(value * 1.1)) {
        return asText ? QVariant(ResistorText(0)) : QVariant(0.0);
    }
    const auto [low, high] = ResistorWindow(value);
    Recordset rs = WorkingDatabase().openRecordset(QStringLiteral("SELECT Value FROM Resistors ") + QStringLiteral("WHERE VALUE >= ") + low
                                            + QStringLiteral(" ") + QStringLiteral("AND VALUE <= ") + high + QStringLiteral(" ")
                                            + QStringLiteral("ORDER BY Value"));
    const double chosen = NearestStandardValue(firstColumn(rs), value).value_or(0.0f);
    rs.close();
    return asText ? QVariant(ResistorText(chosen)) : QVariant(chosen);
}

// A "#.##########" number for SQL: a leading "0" where the pattern leaves
// none, so that 0 and 0.5 stay numbers (".", ".5"). Ten places, so that the
// 20 percent bounds of a few picofarads (0.00000096 to 0.00000144 for 1.2 pF)
// stay apart instead of both rounding to one picofarad.
QString sqlCapacitance(double value)
{
    QString text = SqlNumber(value, QStringLiteral("#.##########"));
    if (text.startsWith(QLatin1Char('.')))
        text.prepend(QLatin1Char('0'));
    else if (text.startsWith(QLatin1String("-.")))
        text.insert(1, QLatin1Char('0'));
    return text;
}

QString CapacitorText(double v)
{
    // Picofarads that are not whole keep one decimal: the catalogue's 1.2 pF
    // and 1.5 pF must not read as 1 pF and 2 pF.
    if (v < 0.001) {
        const double pf = v * 1000000;
        const bool whole = std::fabs(pf - std::round(pf)) < 1e-5 * std::max(1.0, pf);
        return FormatNumber(pf, whole ? QStringLiteral("#,##0") : QStringLiteral("#,##0.0")) + QStringLiteral(" pF");
    }
    if (v < 10)
        return FormatNumber(v, QStringLiteral("#,##0.0####")) + QStringLiteral(" MFD");
    return FormatNumber(v, QStringLiteral("#,##0")) + QStringLiteral(" MFD");
}

SearchWindow CapacitorWindow(double value)
{
    return {sqlCapacitance(value - value * 0.2), sqlCapacitance(value * 0.2 + value)};
}

QVariant GetStandardCapacitor(double value, int kind, bool asText)
{
    if (!std::isfinite(value * 1.2)) {
        return asText ? QVariant(CapacitorText(value)) : QVariant(value);
    }
    const auto [low, high] = CapacitorWindow(value);
    QString filter;
    switch (kind) {
    case 1: filter = QStringLiteral("AND Electrolytic = TRUE "); break;
    case 2: filter = QStringLiteral("AND Ceramic = TRUE "); break;
    case 3: filter = QStringLiteral("AND Polypropylene = TRUE "); break;
    default: break;
    }
    Recordset rs = WorkingDatabase().openRecordset(QStringLiteral("SELECT Value FROM Capacitors ") + QStringLiteral("WHERE VALUE >= ") + low
                                            + QStringLiteral(" ") + QStringLiteral("AND VALUE <= ") + high + QStringLiteral(" ") + filter
                                            + QStringLiteral("ORDER BY Value"));
    const std::optional<float> found = NearestStandardValue(firstColumn(rs), value);
    rs.close();
    const double chosen = found ? double(*found) : value;
    return asText ? QVariant(CapacitorText(chosen)) : QVariant(chosen);
}

QString WattageFloor(double value)
{
    return SqlNumber(value, QStringLiteral("#0.####"));
}

QVariant GetStandardWattage(double value, bool asText)
{
    Recordset rs = WorkingDatabase().openRecordset(QStringLiteral("SELECT Top 1 Value, Description FROM Wattage ") + QStringLiteral("WHERE Value >= ")
                                            + WattageFloor(value) + QStringLiteral(" ") + QStringLiteral("ORDER BY Value"));
    if (rs.eof())
        return {};
    const QVariant result = asText ? rs.field(QStringLiteral("Description")) : rs.field(QStringLiteral("Value"));
    rs.close();
    return result;
}

QString GetPinouts(const QString &caseName, int style)
{
    // The case name goes in as a parameter, never as SQL text.
    Recordset rs = WorkingDatabase().query(QStringLiteral("SELECT * FROM CaseStyles ") + QStringLiteral("WHERE Case = ? ")
                                        + QStringLiteral("AND Style =") + QString::number(style),
                                    {caseName});
    rs.moveFirst();
    QString pins;
    for (int n = 1; n <= 8; ++n) {
        const QVariant pin = rs.field(QStringLiteral("Pin%1").arg(n));
        if (!pin.isNull())
            pins += QStringLiteral("Pin %1 - %2\r\n").arg(n).arg(pin.toString());
    }
    rs.close();
    return pins;
}

QString FormatAmps(float current)
{
    if (current < 1)
        return FormatNumber(double(current) * 1000, QStringLiteral("#,##0.0")) + QStringLiteral(" ma");
    return FormatNumber(current, QStringLiteral("#,##0.0")) + QStringLiteral(" amps");
}

QString FormatVolts(float voltage)
{
    if (voltage < 1)
        return FormatNumber(double(voltage) * 1000, QStringLiteral("#,##0")) + QStringLiteral(" mv");
    return FormatNumber(voltage, QStringLiteral("#,##0.00")) + QStringLiteral(" Volts");
}

QString SchematicText(const QString &shown)
{
    static const std::pair<const char16_t *, const char16_t *> symbols[] = {
        {u" K Ohms", u" k\u03a9"}, {u" M Ohms", u" M\u03a9"}, {u" Ohms", u" \u03a9"},
        {u" MFD", u" \u00b5F"},     {u" Watts", u" W"},         {u" Watt", u" W"}};
    for (const auto &[unit, symbol] : symbols)
        if (shown.endsWith(QStringView(unit), Qt::CaseInsensitive))
            return shown.chopped(QStringView(unit).size()) + QString::fromUtf16(symbol);
    return shown;
}

}  // namespace kv
