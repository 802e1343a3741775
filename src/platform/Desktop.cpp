/*
 * Wraps the pointer, the beep and event handling so that each does nothing when its application
 * object or sound is absent. A count of live holds is shared by the event routines and stops them
 * while it is above zero.
 */
#include "platform/Desktop.h"

#include <QCursor>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>

namespace kv {
namespace {
int holds = 0;
std::function<void()> beepSound;
bool haveGui() { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr; }
}  // namespace

void BusyCursor()
{
    if (haveGui())
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void DefaultCursor()
{
    if (!haveGui())
        return;
    // Qt stacks override pointers and each BusyCursor() adds one, so all are taken off: one call
    // here undoes three there.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void setBeepSound(std::function<void()> sound)
{
    beepSound = std::move(sound);
}

void Beep()
{
    if (beepSound)
        beepSound();
}

HoldPendingEvents::HoldPendingEvents()
{
    // A count rather than a flag, so that the end of an inner hold leaves an outer one in force.
    ++holds;
}

HoldPendingEvents::~HoldPendingEvents()
{
    --holds;
}

bool HoldPendingEvents::held()
{
    return holds > 0;
}

void ProcessEvents()
{
    if (QCoreApplication::instance() && !HoldPendingEvents::held())
        QCoreApplication::processEvents();
}

void PauseWithEvents(int milliseconds)
{
    if (HoldPendingEvents::held())
        return;
    QDeadlineTimer deadline(milliseconds);
    // Events run at least once, even for a pause of 0. Sleeping in slices of at most 10 ms keeps
    // the windows responsive: a pause of 25 sleeps about 10, 10 and 5.
    do {
        ProcessEvents();
        if (!deadline.hasExpired())
            QThread::msleep(qMin<qint64>(10, deadline.remainingTime()));
    } while (!deadline.hasExpired());
}

}  // namespace kv
