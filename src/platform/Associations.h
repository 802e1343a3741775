// The program the desktop opens a kind of file with.
#pragma once

#include <QString>

namespace kv {

// The open command of the default application for files with this extension,
// written as a command line whose file placeholder is "%1" in quotes, its
// program quoted: "/usr/bin/viewer" --flag "%1". Empty when none is registered.
QString AssociatedOpenCommand(const QString &extension);

}  // namespace kv
