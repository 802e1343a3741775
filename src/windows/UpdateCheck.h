// The update check: the update site's description of its newest version, the
// offer to the user, and the download of the package in the user's browser;
// the automatic check every Interval days and its menu switch.
#pragma once

#include "platform/Internet.h"

#include <QByteArray>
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

// Downloads `address` into `path` (deleting an older file first when `replace`),
// with a progress bar the user can cancel; true when the file has arrived.
// `cancelled`, when given, says whether the user cancelled.
bool InternetGetFile(const QString &address, const QString &path, bool replace, bool *cancelled = nullptr);

// The pause before the versions are compared (milliseconds); tests shorten it.
void setUpdateCheckPause(int milliseconds);
// What the site's texts and the package downloads may take (size, time); tests
// make them small.
void setUpdateLimits(const InternetLimits &read, const InternetLimits &download);
// The public key update packages must be signed with (32 raw bytes; empty: no
// automatic update). The build setting gives it; tests put their own in place.
void setUpdatePublicKey(const QByteArray &key);
// That key, as the network update checks its signed file list with it too.
QByteArray UpdatePublicKey();

}  // namespace kv
