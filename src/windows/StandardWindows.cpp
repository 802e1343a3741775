#include "windows/StandardWindows.h"

#include "windows/frmCapacitors.h"
#include "windows/frmResistors.h"

#include <QEventLoop>
#include <QPointer>

namespace kv {

namespace {

// Shows the window modally and returns once it has been unloaded.
void showModal(FormWindow *window)
{
    QPointer<FormWindow> shown(window);
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    if (shown)
        loop.exec();
}

QWidget *callingWindow(QWidget *caller)
{
    return caller ? caller->window() : nullptr;
}

}  // namespace

void ShowStandardResistors(QWidget *caller, const QString &valueText)
{
    auto *window = new frmResistors(callingWindow(caller));
    window->setSpecifiedValue(valueText);
    showModal(window);
}

void OpenStandardResistorsForEntry()
{
    auto *window = new frmResistors;
    window->openForEntry();
    window->show();
}

void ShowStandardCapacitors(QWidget *caller, const QString &valueText)
{
    auto *window = new frmCapacitors(callingWindow(caller));
    window->setSpecifiedValue(valueText);
    showModal(window);
}

}  // namespace kv
