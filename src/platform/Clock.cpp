/*
 * Tells the time from a replaceable function that both readings share; while it is empty, the
 * system's clocks answer.
 */
#include "platform/Clock.h"

#include <chrono>

namespace kv {
namespace {
std::function<QDateTime()> &clock()
{
    static std::function<QDateTime()> now;
    return now;
}
}  // namespace

QDateTime Now()
{
    return clock() ? clock()() : QDateTime::currentDateTime();
}

// The steady clock counts from an arbitrary start, so only the difference between two readings
// means something.
qint64 SteadyMs()
{
    if (clock())
        return clock()().toMSecsSinceEpoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void setClock(std::function<QDateTime()> now)
{
    clock() = std::move(now);
}

}  // namespace kv
