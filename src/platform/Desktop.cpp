#include "platform/Desktop.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>

namespace kv {
namespace {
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
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void Beep()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}

void ProcessEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void PauseWithEvents(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    do {
        ProcessEvents();
        if (!deadline.hasExpired())
            QThread::msleep(qMin<qint64>(10, deadline.remainingTime()));
    } while (!deadline.hasExpired());
}

}  // namespace kv
