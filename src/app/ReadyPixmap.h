// Pictures drawn at build time, read as they are.
#pragma once

#include <QPixmap>
#include <QString>

namespace kv {

// Starts reading a PNG picture of the program's resources on a worker thread,
// so that the reading overlaps what the caller does next; the next
// ReadyPixmap of the same resource takes it, waiting for it if need be.
void StartReadingPicture(const QString &resource);

// A PNG picture of the program's resources. The format is named and not
// guessed, so that reading it never loads the image format plug-ins.
QPixmap ReadyPixmap(const QString &resource);

}  // namespace kv
