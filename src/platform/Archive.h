// Unpacking an archive (zip, tar and the other formats of the archive library)
// into a folder.
#pragma once

#include <QString>

namespace kv {

// Unpacks `archivePath` into `folder`: folders and regular files only, each of
// them inside `folder` (no absolute names, no "..", no links). Returns an empty
// text when every entry was unpacked, else why the archive was refused.
QString UnpackArchive(const QString &archivePath, const QString &folder);

}  // namespace kv
