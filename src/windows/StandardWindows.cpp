/*
 * Creates the standard value windows and gives each its value or free-entry state before showing
 * it, modal over the caller's top-level window or, for free entry, modeless and without a parent.
 */
#include "windows/StandardWindows.h"

#include "windows/frmCapacitors.h"
#include "windows/frmResistors.h"

#include <QEventLoop>
#include <QPointer>

namespace kv {

namespace {

QWidget *callingWindow(QWidget *caller)
{
    // A null caller gives a window without a parent.
    return caller ? caller->window() : nullptr;
}

}  // namespace

void ShowStandardResistors(QWidget *caller, const QString &valueText)
{
    auto *window = new frmResistors(callingWindow(caller));
    window->setSpecifiedValue(valueText);
    ShowModalWindow(window);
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
    ShowModalWindow(window);
}

}  // namespace kv
