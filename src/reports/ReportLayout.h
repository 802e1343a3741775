// Report layouts: sections of named controls, read from a layout file
// (the format is described at the top of ReportLayout.cpp).
#pragma once

#include <QByteArray>
#include <QFont>
#include <QMap>
#include <QRectF>
#include <QString>
#include <vector>

namespace kv {

enum class ReportSection { ReportHeader, PageHeader, Detail, PageFooter, ReportFooter };

enum class ControlKind { Label, Field, CheckBox, Picture, Line };

// A control of a layout; the run copies it onto each page it appears on.
struct ReportControl
{
    QString name;
    ControlKind kind = ControlKind::Label;
    ReportSection section = ReportSection::Detail;
    QRectF geometry;                 // twips, from the top left corner of its section
    QString text;                    // a label's caption, a field's text, a check box's legend
    bool visible = true;
    bool checked = false;            // check boxes
    QString format;                  // fields: number pattern such as "#,##0"
    QString column;                  // fields and check boxes: the data column shown
    QString special;                 // fields: "pageNumber" or "pageCount"
    QString picture;                 // pictures: an image file or resource
    QMap<QString, QString> fill;     // pictures: placeholder -> control whose text it shows
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    double lineWidth = 15;           // lines and check boxes, twips

    // A label's caption and a field's text are one value.
    const QString &caption() const { return text; }
    void setCaption(const QString &caption) { text = caption; }
};

struct ReportLayout
{
    QString name;
    double pageWidth = 12240;   // Letter
    double pageHeight = 15840;
    double sectionHeights[5] = {0, 0, 0, 0, 0};
    int columns = 1;            // detail columns
    double columnWidth = 0;     // 0: the width between the margins divided by the columns
    bool downThenAcross = true; // detail rows fill a column, then the next
    bool hasData = false;       // DataControl1
    std::vector<ReportControl> controls;

    double height(ReportSection section) const { return sectionHeights[static_cast<int>(section)]; }
};

// Reads a layout from JSON text; throws AppError (error 5) naming what is wrong.
ReportLayout ReadReportLayout(const QByteArray &json, const QString &name);
// Reads the layout `name` from the program's resources (":/reports/<name>.json").
ReportLayout LoadReportLayout(const QString &name);

}  // namespace kv
