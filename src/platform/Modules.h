// The program's own modules (shared libraries beside it), loaded on first use
// so that the libraries behind them stay out of the program's start.
#pragma once

#include <QFunctionPointer>

namespace kv {

// The function `symbol` of the module named `module` (without prefix or
// suffix), found in the library folders, the program's own first; null when
// the module cannot be loaded or lacks the function.
QFunctionPointer ModuleFunction(const char *module, const char *symbol);

}  // namespace kv
