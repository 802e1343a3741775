// Ending the program goes through this one function, so tests can observe an
// ending instead of dying with it.
#pragma once

#include <functional>

namespace kv {

// Thrown when a scripted ending returns, so that the caller's code never runs on
// after the program has "ended". Deliberately not a std::exception: error
// handlers let it pass.
struct ProgramEnded
{
    int exitCode;
};

// Ends the process at once: no window handlers or destructors run, only the
// clean-ups registered with atProgramEnd (files the program must not leave behind).
[[noreturn]] void EndProgram(int exitCode);

// Runs `cleanup` when EndProgram ends the program.
void atProgramEnd(std::function<void()> cleanup);

// Tests install a function that records the ending; EndProgram then throws
// ProgramEnded. An empty function restores the real ending.
void setTermination(std::function<void(int)> onEnd);

}  // namespace kv
