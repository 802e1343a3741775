// The program's own schematic drawings, with values written beside their parts.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace kv {

// A schematic of the program's own (an SVG resource such as
// ":/schematics/Zener.svg") with values written beside its parts: each
// "{NAME}" in its text becomes values["NAME"], or nothing when there is no
// such value. Empty when the resource cannot be read.
QByteArray SchematicSvg(const QString &resource, const QMap<QString, QString> &values);

}  // namespace kv
