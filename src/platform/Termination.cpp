#include "platform/Termination.h"

#include <cstdio>
#include <cstdlib>

namespace kv {
namespace {
std::function<void(int)> &handler()
{
    static std::function<void(int)> onEnd;
    return onEnd;
}
}  // namespace

void EndProgram(int exitCode)
{
    if (handler()) {
        handler()(exitCode);
        throw ProgramEnded{exitCode};
    }
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void setTermination(std::function<void(int)> onEnd)
{
    handler() = std::move(onEnd);
}

}  // namespace kv
