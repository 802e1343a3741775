// The windowing system's side of the platform seams: message boxes, file dialogs
// and the beep as Qt Widgets show them. The program installs them at start.
#pragma once

#include "platform/Dialogs.h"

#include <memory>

namespace kv {

// Message boxes and file dialogs shown with Qt Widgets.
std::unique_ptr<DialogSeam> makeWidgetDialogs();

// Makes the Widgets dialogs the standard ones and gives the beep its sound.
void InstallWidgetSeams();

}  // namespace kv
