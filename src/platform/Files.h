// File look-ups of the program's own files.
#pragma once

#include <QIODevice>
#include <QString>

class QFile;

namespace kv {

// The path of `name` in `folder` ("/"-terminated or not): the exact name when it
// exists, else the first entry whose name matches without regard to case, else
// the exact path (which then does not exist).
QString FindFile(const QString &folder, const QString &name);

// True when FindFile finds an existing file.
bool FileExists(const QString &folder, const QString &name);

// True when the path names an existing file (exact or case-insensitive match of its name).
bool FileExists(const QString &path);

// True when this user may create and replace files in `folder`.
bool FolderIsWritable(const QString &folder);

// The folder's path ending in "/".
QString WithSlash(const QString &folder);

// Where the program writes its own files ("/"-terminated): the program's folder
// when this user may write there, else the user's data folder
// (QStandardPaths::AppDataLocation), created when missing.
QString WritableFolder(const QString &programFolder);

// What a path names when that is not a regular file, as the rest of a sentence
// about it: "is a folder", "is a named pipe (FIFO)", "is a link to a device
// ('/dev/zero')", "is a link to '/x', which does not exist", "does not exist".
// Empty when it names a regular file, directly or through symbolic links.
QString NotARegularFile(const QString &path);

// Opens a regular file for reading, through symbolic links, without ever
// waiting: a named pipe, device, socket or folder is refused before anything is
// read from it. False when not opened; `why` then says what is wrong.
bool OpenRegularFileForReading(QFile &file, const QString &path, QString *why = nullptr);

// Opens a file for writing (QIODevice::WriteOnly with Truncate or Append),
// creating it when missing, without following a symbolic link in its place and
// without waiting: only a regular file is written. False when not opened; `why`
// then says what is wrong.
bool OpenFileForWritingNoFollow(QFile &file, const QString &path, QIODevice::OpenMode mode, QString *why = nullptr);

// Writes `bytes` as the whole new content of `path`: beside it first, put in
// its place only when every byte is written, so a full disk leaves the old file
// (or none), never a cut one. False when not written; `why` then says why.
bool WriteWholeFile(const QString &path, const QByteArray &bytes, QString *why = nullptr);

// WriteWholeFile for a file only its owner may read: the new content is
// written to a file that is readable by its owner only from its creation on,
// then renamed onto `path` (a symbolic link in its place is replaced, never
// followed).
bool WritePrivateFile(const QString &path, const QByteArray &bytes, QString *why = nullptr);

// True when the path itself is a symbolic link (to anything, or to nothing).
bool IsSymbolicLink(const QString &path);

}  // namespace kv
