// A process that holds passwords (the catalogue's key, a shared database's
// login) leaves no core file behind when it crashes, and no other process of
// the same user may read its memory (the kernel then also keeps its
// /proc/PID/environ and memory files to root).
//
// Header-only, so the small programs that link nothing of ours use it too.
#pragma once

#include <sys/prctl.h>
#include <sys/resource.h>

namespace kv {

inline void ForbidCoreDumps()
{
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

}  // namespace kv
