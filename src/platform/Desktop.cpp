#include "platform/Desktop.h"

#include <QApplication>
#include <QGuiApplication>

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

}  // namespace kv
