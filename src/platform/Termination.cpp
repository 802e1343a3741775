/*
 * Ends the process in a fixed order: registered clean-ups, the benchmark's status check, then
 * either the installed handler followed by a ProgramEnded exception, or an immediate exit. The
 * clean-up list, the handler and the painted flag are shared by the whole process and have no
 * lock.
 */
#include "platform/Termination.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kv {
namespace {
std::function<void(int)> &handler()
{
    static std::function<void(int)> onEnd;
    return onEnd;
}

std::vector<std::function<void()>> &cleanups()
{
    static std::vector<std::function<void()>> list;
    return list;
}

bool mainMenuPainted = false;
}  // namespace

void atProgramEnd(std::function<void()> cleanup)
{
    cleanups().push_back(std::move(cleanup));
}

bool StartupBenchMode()
{
    return qEnvironmentVariableIsSet("KELVANE_BENCH_STARTUP");
}

bool StartupBenchWaitsForInput()
{
    return qEnvironmentVariable("KELVANE_BENCH_STARTUP") == QLatin1String("input");
}

void MainMenuPainted()
{
    if (!mainMenuPainted) {
        std::fputs("main menu painted\n", stdout);
        std::fflush(stdout);
    }
    mainMenuPainted = true;
}

void EndProgram(int exitCode)
{
    // Each clean-up runs once, even when a test's ending returns here again.
    std::vector<std::function<void()>> pending;
    // Swapping empties the shared list first, so a clean-up that registers another does not change
    // the vector being walked.
    pending.swap(cleanups());
    for (const auto &cleanup : pending)
        cleanup();
    if (exitCode == 0 && !mainMenuPainted && StartupBenchMode())
        exitCode = 2;
    if (handler()) {
        handler()(exitCode);
        // The function may not return, so once the handler comes back the exception unwinds the
        // caller.
        throw ProgramEnded{exitCode};
    }
    // _Exit does not flush the stdio buffers, so pending output would be lost without this.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void EndingStopsHere(const std::function<void()> &body)
{
    try {
        body();
    } catch (const ProgramEnded &) {
        // The program has ended; the handler has nothing left to do.
    }
}

void setTermination(std::function<void(int)> onEnd)
{
    handler() = std::move(onEnd);
}

}  // namespace kv
