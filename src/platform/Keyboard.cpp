#include "platform/Keyboard.h"

#include <QDir>
#include <QFile>

namespace kv {

namespace {
// The kernel keeps the keyboard lamps as LEDs named "<device>::numlock" and so on.
bool lampOn(const char *suffix)
{
    const QDir leds(QStringLiteral("/sys/class/leds"));
    const QStringList names = leds.entryList({QStringLiteral("*::") + QLatin1String(suffix)}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        QFile brightness(leds.filePath(name + QStringLiteral("/brightness")));
        if (brightness.open(QIODevice::ReadOnly) && brightness.readAll().trimmed().toInt() > 0)
            return true;
    }
    return false;
}
}  // namespace

bool NumLockOn() { return lampOn("numlock"); }
bool CapsLockOn() { return lampOn("capslock"); }

}  // namespace kv
