// One running copy of the program per installation: a second start asks the
// first to show itself and ends.
//
// The copies meet at a local socket in the user's runtime folder
// (XDG_RUNTIME_DIR), which only that user can reach; the socket itself is
// created for the user alone and removed when the program ends.
#pragma once

#include <QString>
#include <functional>

namespace kv {

// The socket path that running copies of the program in `programFolder` share.
QString InstanceKey(const QString &programFolder, const QString &programName);

// True when a running copy answered; it was asked to show its window.
bool AskRunningInstanceToShow(const QString &key);

// Listens for later starts; `onShow` runs when one asks this copy to show itself.
void ListenForOtherStarts(const QString &key, std::function<void()> onShow);

// Stops listening and removes the socket (done by itself when the program ends).
void StopListeningForOtherStarts();

}  // namespace kv
