// Small desktop services: the busy pointer, the beep and letting pending window
// events run.
#pragma once

namespace kv {

// The busy (hourglass) pointer for the whole program.
void BusyCursor();
// Back to the normal pointer: clears every busy pointer set before.
void DefaultCursor();
void Beep();
// Lets pending window events run.
void ProcessEvents();
// Waits, letting the windows paint meanwhile.
void PauseWithEvents(int milliseconds);

}  // namespace kv
