// Small shared routines.
#pragma once

#include <QString>

namespace kv {

// Makes sure the folder for downloaded updates exists: an empty Folder becomes
// the Updates/ folder of the written files (ProgramFiles.h), created when missing. Errors are ignored.
void CheckUpdateFolder(QString &folder);

}  // namespace kv
