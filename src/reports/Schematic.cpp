/*
 * Fills the {NAME} placeholders of an SVG resource in one left-to-right pass, so a value that
 * itself contains braces is not expanded again.
 */
#include "reports/Schematic.h"

#include <QFile>
#include <QRegularExpression>

namespace kv {

QByteArray SchematicSvg(const QString &resource, const QMap<QString, QString> &values)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression placeholder(QStringLiteral("\\{([A-Za-z0-9_]+)\\}"));
    QString filled;
    qsizetype last = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        filled += QStringView(text).mid(last, match.capturedStart() - last);
        // Escaped because the text is markup: a value of "<5" goes in as "&lt;5" and the drawing
        // stays well-formed.
        filled += values.value(match.captured(1)).toHtmlEscaped();
        last = match.capturedEnd();
    }
    filled += QStringView(text).mid(last);
    return filled.toUtf8();
}

}  // namespace kv
