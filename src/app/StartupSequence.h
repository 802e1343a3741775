// The program's start-up sequence: the entry routine and the windows it makes known.
#pragma once

namespace kv {

// The entry routine: program-wide values, splash window, control database,
// working connection, main menu. Returns when the main menu is showing.
void Main();

// Makes the windows known to the main menu and the exit path.
void RegisterWindows();

// Ends this process when an earlier copy of the program is running, after
// asking that copy to show the window it is working in.
void TestDuplicateInstance();

// Another start of the program asked this copy to show itself: the window the
// user works in (a calculator, or the main menu when none is open) is brought to
// the front, restored when minimised. A hidden main menu stays hidden.
void ActivateRunningCopy();

}  // namespace kv
