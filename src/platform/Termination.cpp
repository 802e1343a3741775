#include "platform/Termination.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace kv {
namespace {
std::function<void(int)> &handler()
{
    static std::function<void(int)> onEnd;
    return onEnd;
}

bool mainMenuPainted = false;
}  // namespace

bool StartupBenchMode()
{
    return qEnvironmentVariableIsSet("KELVANE_BENCH_STARTUP");
}

void MainMenuPainted()
{
    if (!mainMenuPainted)
        std::fputs("main menu painted\n", stdout);
    mainMenuPainted = true;
}

void EndProgram(int exitCode)
{
    if (exitCode == 0 && !mainMenuPainted && StartupBenchMode())
        exitCode = 2;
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
