// Unpacking an archive (zip, tar and the other formats of the archive library)
// into a folder.
#pragma once

#include <QByteArray>
#include <QString>

namespace kv {

// The most an archive may unpack to, and the most entries it may hold: a small
// archive that would fill the disk is refused.
inline constexpr qint64 MostUnpackedBytes = 512LL * 1024 * 1024;
inline constexpr int MostArchiveEntries = 10000;

// Unpacks the archive held in `archive` (the very bytes the caller checked)
// into `folder`: folders and regular files only, each of them inside `folder`
// (no absolute names, no "..", no links), within the bounds (those above unless
// given). Returns an empty text when every entry was unpacked, else why the
// archive was refused.
QString UnpackArchive(const QByteArray &archive, const QString &folder, qint64 mostBytes = MostUnpackedBytes,
                      int mostEntries = MostArchiveEntries);

}  // namespace kv
