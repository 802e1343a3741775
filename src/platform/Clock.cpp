#include "platform/Clock.h"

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

void setClock(std::function<QDateTime()> now)
{
    clock() = std::move(now);
}

}  // namespace kv
