// File look-ups of the program's own files.
#pragma once

#include <QString>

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

}  // namespace kv
