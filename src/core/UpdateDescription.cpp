/*
 * Splits the update site's version line into fields and marks whether the first is a version text,
 * so a caller can test that before comparing with IsNewerVersion.
 */
#include "core/UpdateDescription.h"

#include <QRegularExpression>

namespace kv {

UpdateDescription ReadUpdateDescription(const QByteArray &text)
{
    QString line = QString::fromUtf8(text);
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    UpdateDescription description;
    description.fields = line.split(QLatin1Char('\t'));
    description.newest = description.fields.value(0).trimmed();
    description.understood = IsVersionText(description.newest);
    return description;
}

bool IsVersionText(const QString &text)
{
    // The widths after the major part are fixed: "1.02.0000" passes, "1.2.0000" does not.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,2}\\.[0-9]{2}\\.[0-9]{4}$"));
    return pattern.match(text).hasMatch();
}

bool IsNewerVersion(const QString &offered, const QString &current)
{
    return offered > current;
}

}  // namespace kv
