/*
 * Keeps the lock, colour, tab stop and help topic of controls as Qt settings and as properties on
 * the control itself. SetLocked makes text controls read-only and puts a shared event filter on
 * lists, which asks the lock property at each event. rtnUsesEnabled and rtnTakesBackColor split
 * the types of rtnIsFieldControl between them, so callers switch a field control either by
 * setEnabled or by SetLocked and a colour; a new type has to go into one of the two.
 */
#include "forms/FieldState.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace kv {

namespace {

const char *LockedProperty = "kvLocked";
const char *BackColorProperty = "kvBackColor";
const char *HelpTopicProperty = "kvHelpTopic";
const char *TabStopProperty = "kvTabStop";

bool isText(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w);
}

// Swallows the input of a locked list or drop-down list.
class LockFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->property(LockedProperty).toBool())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Tab, Backtab and F1 pass, so a user can still leave a locked control by keyboard;
            // other keys stop here.
            return key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_F1;
        }
        default:
            return false;
        }
    }
};

LockFilter *lockFilter()
{
    // One filter can serve many controls: it holds no state of its own, and the property on the
    // watched control decides. It is not deleted, so it outlives the controls it watches.
    static LockFilter *filter = new LockFilter;
    return filter;
}

}  // namespace

bool rtnIsFieldControl(const QWidget *c)
{
    return isText(c) || qobject_cast<const QListWidget *>(c) || qobject_cast<const QComboBox *>(c)
           || qobject_cast<const QPushButton *>(c) || qobject_cast<const QCheckBox *>(c) || qobject_cast<const QRadioButton *>(c)
           || qobject_cast<const QGroupBox *>(c);
}

bool rtnUsesEnabled(const QWidget *c)
{
    return qobject_cast<const QCheckBox *>(c) || qobject_cast<const QRadioButton *>(c) || qobject_cast<const QPushButton *>(c)
           || qobject_cast<const QGroupBox *>(c);
}

bool rtnTakesBackColor(const QWidget *c)
{
    return isText(c) || qobject_cast<const QListWidget *>(c) || qobject_cast<const QComboBox *>(c);
}

void SetLocked(QWidget *control, bool locked)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setReadOnly(locked);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        plain->setReadOnly(locked);
    else if (auto *rich = qobject_cast<QTextEdit *>(control))
        rich->setReadOnly(locked);
    else if (qobject_cast<QComboBox *>(control) || qobject_cast<QListWidget *>(control)) {
        // Repeated calls leave the filter installed once. It stays on after unlocking too, when
        // the property makes it let input through.
        control->removeEventFilter(lockFilter());
        control->installEventFilter(lockFilter());
    } else {
        return;  // no such property
    }
    control->setProperty(LockedProperty, locked);
}

bool IsLocked(const QWidget *control)
{
    // Asks the line edit itself, so one made read-only by other means counts as locked too. Other
    // types go by what SetLocked stored, so a push button reads as not locked even when disabled.
    if (auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->isReadOnly();
    return control->property(LockedProperty).toBool();
}

void SetTabStop(QWidget *control, bool tabStop)
{
    control->setProperty(TabStopProperty, tabStop);
    // ClickFocus below would let a control that takes no focus at all be focused by a click.
    if (control->focusPolicy() == Qt::NoFocus && !tabStop)
        return;
    control->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TabStop(const QWidget *control)
{
    return (control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

void SetBackColor(QWidget *control, const QColor &color)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, color);
    // A drop-down list may be painted with the Button colour in place of Base, so both are set.
    if (qobject_cast<QComboBox *>(control))
        palette.setColor(QPalette::Button, color);
    control->setPalette(palette);
    control->setProperty(BackColorProperty, color);
}

QColor BackColor(const QWidget *control)
{
    const QVariant set = control->property(BackColorProperty);
    return set.isValid() ? set.value<QColor>() : control->palette().color(QPalette::Base);
}

QColor ResultBackColor()
{
    return QColor(0xC0, 0xFF, 0xFF);
}

void SetResultField(QWidget *control)
{
    SetLocked(control, true);
    SetBackColor(control, ResultBackColor());
    // Tab passes a result by, but a click still reaches it, so its text can be selected and
    // copied.
    control->setFocusPolicy(Qt::ClickFocus);
    SetNumberEntry(control);
}

void SetNumberEntry(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void SetHelpTopic(QWidget *control, int topic)
{
    control->setProperty(HelpTopicProperty, topic);
}

int HelpTopic(const QWidget *control)
{
    // Gives 0 when no topic was set.
    return control->property(HelpTopicProperty).toInt();
}

}  // namespace kv
