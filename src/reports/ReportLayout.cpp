// Layout files: one JSON object per layout, in resources/reports/<name>.json.
// All positions, sizes and heights are twips (1440 per inch).
//
//   {
//     "page":   {"width": 12240, "height": 15840},          optional, Letter
//     "font":   {"family": "Arial", "size": 10, "bold": false},   the default font
//     "data":   true,                                      the layout has DataControl1
//     "detail": {"columns": 3, "columnWidth": 3600, "order": "down"},
//     "sections": {
//       "ReportHeader": {"height": 1400, "controls": [ ... ]},
//       "PageHeader", "Detail", "PageFooter", "ReportFooter": the same
//     }
//   }
//
// "detail": columns 1 to 3; columnWidth 0 or missing shares the width between
// the margins; order "down" fills a column from top to bottom, then the next
// (the default), "across" fills a line from left to right, then the next.
//
// A control: {"name": "txtX", "type": "label" | "field" | "check" | "picture" | "line",
//   "left", "top", "width", "height",  place in its section (a line runs from
//                                      left,top to left+width,top+height)
//   "caption" or "text",               label caption, field text, check box legend
//   "visible": true,
//   "align": "left" | "center" | "right",
//   "font": {"family", "size", "bold"},  any of them, over the default font
//   "format": "#,##0",                 fields: number pattern for numbers
//   "column": "Value",                 fields and check boxes: the data column
//   "special": "pageNumber" | "pageCount",  fields: the page number or the page total
//   "picture": ":/schematics/Zener.svg",    pictures: image file or resource
//   "fill": {"R1": "lblR1"},          pictures (SVG): each "{R1}" of the drawing
//                                      shows the text of control lblR1, which is
//                                      then drawn by the picture, not at its place
//   "lineWidth": 15}                   lines and check boxes
#include "reports/ReportLayout.h"

#include "platform/AppError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace kv {

namespace {

const char *const SectionNames[] = {"ReportHeader", "PageHeader", "Detail", "PageFooter", "ReportFooter"};

[[noreturn]] void fail(const QString &layout, const QString &what)
{
    throw AppError(err::InvalidCall, QStringLiteral("Report layout %1: %2").arg(layout, what));
}

// Positions and sizes are finite and within about 17 metres (a page or a
// section beyond it is a mistake, and would overflow the page arithmetic);
// sizes are not negative.
constexpr double MaxTwips = 1e6;

double readTwips(const QString &layout, const QJsonObject &json, const char *key, double fallback, const QString &what,
                 bool mayBeNegative = false)
{
    const double value = json.value(QLatin1String(key)).toDouble(fallback);
    if (!std::isfinite(value) || std::fabs(value) > MaxTwips || (!mayBeNegative && value < 0))
        fail(layout, QStringLiteral("%1 has a %2 of %3 twips").arg(what, QLatin1String(key), QString::number(value)));
    return value;
}

QFont readFont(const QJsonObject &json, QFont font)
{
    if (json.contains(QLatin1String("family")))
        font.setFamily(json.value(QLatin1String("family")).toString());
    if (json.contains(QLatin1String("size")))
        font.setPointSizeF(json.value(QLatin1String("size")).toDouble(10));
    if (json.contains(QLatin1String("bold")))
        font.setBold(json.value(QLatin1String("bold")).toBool());
    return font;
}

ControlKind readKind(const QString &layout, const QString &type)
{
    if (type == QLatin1String("label"))
        return ControlKind::Label;
    if (type == QLatin1String("field"))
        return ControlKind::Field;
    if (type == QLatin1String("check"))
        return ControlKind::CheckBox;
    if (type == QLatin1String("picture"))
        return ControlKind::Picture;
    if (type == QLatin1String("line"))
        return ControlKind::Line;
    fail(layout, QStringLiteral("unknown control type \"%1\"").arg(type));
}

Qt::Alignment readAlignment(const QString &align)
{
    if (align == QLatin1String("center"))
        return Qt::AlignHCenter | Qt::AlignVCenter;
    if (align == QLatin1String("right"))
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

ReportControl readControl(const QString &layout, const QJsonObject &json, ReportSection section, const QFont &font)
{
    ReportControl c;
    c.name = json.value(QLatin1String("name")).toString();
    if (c.name.isEmpty())
        fail(layout, QStringLiteral("a control without a name"));
    c.kind = readKind(layout, json.value(QLatin1String("type")).toString());
    c.section = section;
    // A line runs from its place by its width and height, which may be negative.
    const QString what = QStringLiteral("the control %1").arg(c.name);
    const bool line = c.kind == ControlKind::Line;
    c.geometry = QRectF(readTwips(layout, json, "left", 0, what, true), readTwips(layout, json, "top", 0, what, true),
                        readTwips(layout, json, "width", 0, what, line), readTwips(layout, json, "height", 0, what, line));
    c.text = json.contains(QLatin1String("caption")) ? json.value(QLatin1String("caption")).toString()
                                                     : json.value(QLatin1String("text")).toString();
    c.visible = json.value(QLatin1String("visible")).toBool(true);
    c.format = json.value(QLatin1String("format")).toString();
    c.column = json.value(QLatin1String("column")).toString();
    c.special = json.value(QLatin1String("special")).toString();
    c.picture = json.value(QLatin1String("picture")).toString();
    const QJsonObject fill = json.value(QLatin1String("fill")).toObject();
    for (auto it = fill.begin(); it != fill.end(); ++it)
        c.fill.insert(it.key(), it.value().toString());
    c.font = readFont(json.value(QLatin1String("font")).toObject(), font);
    c.alignment = readAlignment(json.value(QLatin1String("align")).toString());
    c.lineWidth = readTwips(layout, json, "lineWidth", 15, what);
    return c;
}

}  // namespace

ReportLayout ReadReportLayout(const QByteArray &json, const QString &name)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (!document.isObject())
        fail(name, error.errorString());
    const QJsonObject root = document.object();

    ReportLayout layout;
    layout.name = name;
    const QJsonObject page = root.value(QLatin1String("page")).toObject();
    layout.pageWidth = readTwips(name, page, "width", 12240, QStringLiteral("the page"));
    layout.pageHeight = readTwips(name, page, "height", 15840, QStringLiteral("the page"));
    if (layout.pageWidth == 0 || layout.pageHeight == 0)
        fail(name, QStringLiteral("the page has no size"));
    layout.hasData = root.value(QLatin1String("data")).toBool(false);
    const QJsonObject detail = root.value(QLatin1String("detail")).toObject();
    layout.columns = detail.value(QLatin1String("columns")).toInt(1);
    if (layout.columns < 1 || layout.columns > 3)
        fail(name, QStringLiteral("the detail has 1 to 3 columns"));
    layout.columnWidth = readTwips(name, detail, "columnWidth", 0, QStringLiteral("the detail"));
    layout.downThenAcross = detail.value(QLatin1String("order")).toString(QStringLiteral("down")) != QLatin1String("across");

    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    font = readFont(root.value(QLatin1String("font")).toObject(), font);

    const QJsonObject sections = root.value(QLatin1String("sections")).toObject();
    for (auto it = sections.begin(); it != sections.end(); ++it) {
        const auto known = std::find_if(std::begin(SectionNames), std::end(SectionNames),
                                        [&](const char *s) { return it.key() == QLatin1String(s); });
        if (known == std::end(SectionNames))
            fail(name, QStringLiteral("unknown section \"%1\"").arg(it.key()));
        const auto section = static_cast<ReportSection>(known - std::begin(SectionNames));
        const QJsonObject body = it.value().toObject();
        layout.sectionHeights[static_cast<int>(section)] = readTwips(name, body, "height", 0, QStringLiteral("the section %1").arg(it.key()));
        for (const QJsonValue &control : body.value(QLatin1String("controls")).toArray())
            layout.controls.push_back(readControl(name, control.toObject(), section, font));
    }
    return layout;
}

ReportLayout LoadReportLayout(const QString &name)
{
    QFile file(QStringLiteral(":/reports/%1.json").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        throw itemNotFound(name);
    return ReadReportLayout(file.readAll(), name);
}

}  // namespace kv
