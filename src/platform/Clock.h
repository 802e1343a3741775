// Today and now behind one seam, so tests can set the time.
#pragma once

#include <QDateTime>
#include <functional>

namespace kv {

QDateTime Now();
inline QDate Today() { return Now().date(); }
inline QTime TimeOfDay() { return Now().time(); }

// Tests set a function that answers "now"; an empty function restores the system clock.
void setClock(std::function<QDateTime()> now);

}  // namespace kv
