/*
 * Finds a window's widgets by object name, where a name such as "txtLine_3" stands for element 3
 * of the control array "txtLine", and sends key strokes to a widget. The lookups all go through
 * WindowControls, which decides what counts as a control of the window.
 */
#include "forms/Controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QWidget>

namespace kv {

namespace {
const QRegularExpression &arrayName()
{
    // The first group is greedy, so the last underscore splits the name: "txt_2_5" gives "txt_2"
    // and 5.
    static const QRegularExpression re(QStringLiteral("^(.+)_(\\d+)$"));
    return re;
}
}  // namespace

QString ControlBaseName(const QObject *control)
{
    const QString name = control->objectName();
    const auto m = arrayName().match(name);
    return m.hasMatch() ? m.captured(1) : name;
}

int ControlIndex(const QObject *control)
{
    const auto m = arrayName().match(control->objectName());
    return m.hasMatch() ? m.captured(2).toInt() : -1;
}

QList<QWidget *> WindowControls(QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        // findChildren also reaches into child dialogs; comparing window() keeps their widgets
        // out.
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && w->window() == window)
            controls << w;
    }
    return controls;
}

bool FieldNameGoverns(const QString &fieldName, const QObject *control)
{
    // The field name "txtline" governs the whole array, "txtline_3" just that element.
    return control->objectName().compare(fieldName, Qt::CaseInsensitive) == 0
           || ControlBaseName(control).compare(fieldName, Qt::CaseInsensitive) == 0;
}

QList<QWidget *> ControlsNamed(QWidget *window, const QString &name)
{
    QList<QWidget *> found;
    for (QWidget *w : WindowControls(window))
        if (FieldNameGoverns(name, w))
            found << w;
    return found;
}

QWidget *Control(QWidget *window, const QString &name, int index)
{
    // A negative index means the name is used as given. Unlike ControlsNamed, the match is
    // case-sensitive.
    const QString full = index < 0 ? name : QStringLiteral("%1_%2").arg(name).arg(index);
    for (QWidget *w : WindowControls(window))
        if (w->objectName() == full)
            return w;
    return nullptr;
}

void SendKey(QWidget *control, Qt::Key key)
{
    if (!control)
        return;
    // Delivered at once, so that keys typed after it land where they should.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(control, &press);
    QApplication::sendEvent(control, &release);
}

}  // namespace kv
