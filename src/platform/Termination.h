// Ending the program goes through this one function, so tests can observe an
// ending instead of dying with it.
#pragma once

#include <functional>

namespace kv {

// Thrown when a scripted ending returns, so that the caller's code never runs on
// after the program has "ended". Not an error: error boundaries let it pass,
// and EndingStopsHere ends its way up.
struct ProgramEnded
{
    int exitCode;
};

// Ends the process at once: no window handlers or destructors run, only the
// clean-ups registered with atProgramEnd (files the program must not leave behind).
[[noreturn]] void EndProgram(int exitCode);

// Runs `cleanup` when EndProgram ends the program.
void atProgramEnd(std::function<void()> cleanup);
// The start-up benchmark's mode (environment variable KELVANE_BENCH_STARTUP set):
// the program ends as soon as its main menu has painted. In this mode an ending
// with status 0 before the main menu has painted becomes status 2, and no dialog
// waits for an answer (see Dialogs.h), so a start-up that could not reach its main
// menu never passes for one that did.
bool StartupBenchMode();
// Its input mode (KELVANE_BENCH_STARTUP=input): once painted, the main menu waits
// for the first click or key, writes "input answered" and ends.
bool StartupBenchWaitsForInput();
// The main menu has painted: writes "main menu painted" to standard output (the
// benchmark's proof that the menu was reached) and lets the ending keep status 0.
void MainMenuPainted();

// Runs `body` where nothing may leave, not even the program's own ending (a
// window event handler): a scripted ending inside it stops here, as the real
// ending never returns at all.
void EndingStopsHere(const std::function<void()> &body);

// Tests install a function that records the ending; EndProgram then throws
// ProgramEnded. An empty function restores the real ending.
void setTermination(std::function<void(int)> onEnd);

}  // namespace kv
