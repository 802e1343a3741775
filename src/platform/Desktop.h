// Small desktop services: the busy pointer, the beep and letting pending window
// events run.
#pragma once

#include <functional>

namespace kv {

// The busy (hourglass) pointer for the whole program.
void BusyCursor();
// Back to the normal pointer: clears every busy pointer set before.
void DefaultCursor();
// The beep: silent until the program gives it the windowing system's sound.
void Beep();
void setBeepSound(std::function<void()> sound);
// Lets pending window events run.
void ProcessEvents();
// Waits, letting the windows paint meanwhile.
void PauseWithEvents(int milliseconds);

// While one of these lives (the focus is moving between controls), the two
// routines above neither run pending events nor wait: a mouse press and its
// release must reach the newly focused control in order, after the focus
// change has finished. The events run when the event loop next gets them.
class HoldPendingEvents
{
public:
    HoldPendingEvents();
    ~HoldPendingEvents();
    HoldPendingEvents(const HoldPendingEvents &) = delete;
    HoldPendingEvents &operator=(const HoldPendingEvents &) = delete;

    static bool held();
};

}  // namespace kv
