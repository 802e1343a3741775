// The lock-key lamps of the keyboard.
#pragma once

namespace kv {

bool NumLockOn();
bool CapsLockOn();

}  // namespace kv
