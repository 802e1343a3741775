// One running copy of the program per installation: a second start asks the
// first to show itself and ends.
#pragma once

#include <QString>
#include <functional>

namespace kv {

// The name that running copies of the program in `programFolder` share.
QString InstanceKey(const QString &programFolder, const QString &programName);

// True when a running copy answered; it was asked to show its main window.
bool AskRunningInstanceToShow(const QString &key);

// Listens for later starts; `onShow` runs when one asks this copy to show itself.
void ListenForOtherStarts(const QString &key, std::function<void()> onShow);

}  // namespace kv
