// Component pictures beside the program, fitted into their place on a window.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QVariant>

#include "reports/Schematic.h"

class QLabel;

namespace kv {

// Shows the picture `fileName` (no extension: .GIF, .BMP, .JPG, then .PNG and
// .SVG are tried beside the program) in `image`, fitted into the image's box
// and centred, and fitted anew whenever the box changes size. A drawing (.SVG)
// gets `values` written beside its parts as a schematic does. Hides the image
// and returns false when there is none.
bool ShowPicture(QLabel *image, const QVariant &fileName, const QMap<QString, QString> &values = {});

// The picture file of a name, or empty text when there is none.
QString PictureFile(const QString &fileName);

// Shows a schematic of the program's own (reports/Schematic.h) with its
// values in `image`, fitted into the image's box and centred, and fitted anew
// whenever the box changes size.
void ShowSchematic(QLabel *image, const QString &resource, const QMap<QString, QString> &values);

}  // namespace kv
