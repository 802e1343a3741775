// The update check: the update site's description of its newest version, the
// offer to the user, and the download of the package in the user's browser;
// the automatic check every Interval days and its menu switch.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class QAction;
class QWidget;

namespace kv {

// "1.02.0000" -> "010200": major and minor as two digits each, then the last
// two digits of the revision.
QString VersionCode(const QString &versionText);
// 1 + the number of Delimiter in Text (found without regard to case).
int CountFields(const QString &text, const QString &delimiter);
// The pieces of Text between delimiters; Fields(1) is the first.
QStringList SplitFields(const QString &text, const QString &delimiter);
// The automatic check is due when there was none yet or `interval` days have
// passed since the last one.
bool AutoUpdateDue(const QDate &lastDate, int interval, const QDate &today);

// The update check; `automatic` for the check at start-up, which shows no
// message when the site cannot be reached.
void mnuUpdateCheck_Click(bool automatic, QWidget *window = nullptr);

// The main menu's load step: captions the switch, runs the check when it is
// due; returns whether automatic updates are on.
bool rtnSetAutoUpdates(QAction *menuEntry);
// The switch: turns automatic updates on or off; returns the new state.
bool rtnToggleAutoUpdates(QAction *menuEntry);

// The pause before the versions are compared (milliseconds); tests shorten it.
void setUpdateCheckPause(int milliseconds);

}  // namespace kv
