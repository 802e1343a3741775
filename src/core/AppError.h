// The program's one exception type lives in the platform layer, which reports
// its own failures with it; this header keeps the older include path working.
#pragma once

#include "platform/AppError.h"
