// The update site's description of its newest version: the text of
// version.txt, one line of tab-separated fields (the newest version text, the
// package file, the upgrade instructions, a notification file, then fields
// not used yet), and the comparison of version texts.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kv {

struct UpdateDescription
{
    QStringList fields;  // fields[0] is the first field; the line end is not part of the last one
    QString newest;      // the first field without surrounding blanks
    bool understood = false;  // newest is a version text such as "1.02.0000"
};

// Reads the text of version.txt (UTF-8).
UpdateDescription ReadUpdateDescription(const QByteArray &text);

// A version text as the program writes its own: "1.02.0000" or "12.03.0004".
bool IsVersionText(const QString &text);

// Whether `offered` is newer than `current`: the texts are compared character
// by character, as the update site and older programs compare them.
bool IsNewerVersion(const QString &offered, const QString &current);

}  // namespace kv
