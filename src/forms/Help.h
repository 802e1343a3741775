// Help, documents and other programs.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace kv {

// Finds the program's help: <name>.chm or .hlp beside the program or in
// HelpFiles, else our own help book HelpFiles/index.html.
void rtnSetHelpFile();

// Shows the help: a topic by name ("frmOhms" or "frmOhms.html#txtVoltage"), or,
// for an empty topic, the active window's topic (the contents when it has none).
void rtnHelpContents(const QString &topic = {});
// Shows the help topic with this number (the contents for 0).
void rtnHelpTopic(int number);

// Opens a web address or file with the user's default program.
void rtnShellOpen(const QString &target, QWidget *window);

// Starts Program with Arguments; waits for it unless noWait. The process id, or
// 0 when nothing was started.
qint64 rtnLaunchProgram(const QString &program, const QString &arguments, int windowStyle, bool noWait);
// Waits until the process ends.
void WaitForTerm1(qint64 processId);

// Opens File with the program the desktop uses for Extension; with an empty
// File, tells whether there is one.
bool rtnOpenWithAssociation(const QString &extension, const QString &file, bool noWait);
// An open command without its file placeholder, quoted to start as it is.
QString CleanOpenCommand(const QString &command);

// Loads CompanyLogo.GIF/.BMP/.JPG (or .PNG/.SVG) beside the program into Image.
void CompanyLogo(QLabel *image, int alignment);

}  // namespace kv
