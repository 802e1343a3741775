// Today and now behind one seam, so tests can set the time.
#pragma once

#include <QDateTime>
#include <functional>

namespace kv {

QDateTime Now();
inline QDate Today() { return Now().date(); }
inline QTime TimeOfDay() { return Now().time(); }

// Milliseconds on a clock that only goes forward, for how long ago something
// happened (cheaper than Now(): no time zone); the test's clock when one is set.
qint64 SteadyMs();

// Tests set a function that answers "now"; an empty function restores the system clock.
void setClock(std::function<QDateTime()> now);

}  // namespace kv
