/*
 * Finds the program's help and shows it, opens documents, starts other programs and puts the
 * company logo on a label. rtnSetHelpFile leaves the help's path in app().form.HelpFile; while
 * that is empty, a request for help does nothing. Topic names and numbers both go through the
 * local showHelp, which picks the built-in viewer or the desktop's program. rtnOpenWithAssociation
 * has CleanOpenCommand turn the desktop's open command into a program name and hands it to
 * rtnLaunchProgram, which waits in WaitForTerm1 unless told not to.
 */
#include "forms/Help.h"

#include "core/ErrorHandler.h"
#include "core/ProgramValues.h"
#include "core/RunLog.h"
#include "forms/FieldHelpers.h"
#include "forms/FieldState.h"
#include "forms/HelpViewer.h"
#include "platform/Associations.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Shell.h"
#include "reports/CompanyLogo.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <sys/types.h>

namespace kv {

namespace {

bool isHtmlBook(const QString &file)
{
    return file.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
}

// Text that already holds a quote is left alone, so a command quoted by CleanOpenCommand is not
// quoted a second time in rtnLaunchProgram.
QString quotedIfBlank(const QString &text)
{
    return text.contains(QLatin1Char(' ')) && !text.contains(QLatin1Char('"')) ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

bool processRunning(qint64 pid)
{
    // Signal 0 sends nothing and only tests whether the process can be signalled. The pid is
    // checked first because kill takes 0 and negative numbers as process groups.
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return false;
    // A finished child waiting to be reaped counts as ended.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromLatin1(stat.readAll());
        // The state letter follows the program's name, which stands in parentheses and may hold
        // some itself, hence the search from the end. In "4711 (my app) Z 1" the last one is at
        // 12, so position 14 gives Z.
        const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
        if (close > 0 && text.mid(close + 2, 1) == QLatin1String("Z"))
            return false;
    }
    return true;
}

}  // namespace

void rtnSetHelpFile()
{
    const ProgramValues &p = app().program;
    const QString name = p.ProgramName;
    const QString help = QStringLiteral("HelpFiles/");
    struct Candidate { QString folder; QString file; QString stored; };
    // The order is the preference: the first file that exists wins. With none found, HelpFile and
    // the default status text keep their values.
    const QList<Candidate> candidates = {
        {p.ProgramFolder, name + QStringLiteral(".chm"), {}},
        {p.ProgramFolder + help, name + QStringLiteral(".chm"), {}},
        {p.ProgramFolder, name + QStringLiteral(".hlp"), name + QStringLiteral(".HLP")},
        {p.ProgramFolder + help, name + QStringLiteral(".hlp"), {}},
        {p.ProgramFolder + help, QStringLiteral("index.html"), {}},
    };
    for (const Candidate &c : candidates) {
        if (!FileExists(c.folder, c.file))
            continue;
        app().form.HelpFile = c.stored.isEmpty() ? FindFile(c.folder, c.file) : c.folder + c.stored;
        app().form.DefaultStatusText = QStringLiteral("Press 'F1' for help on this Form or Highlighted Field");
        return;
    }
}

namespace {

// Shows the help book through `show`; help in another format opens in the
// program the desktop has for it.
void showHelp(const std::function<void(HelpViewer *)> &show)
{
    Guarded(QStringLiteral("rtnHelpContents"), [&] {
        const QString file = app().form.HelpFile;
        if (file.isEmpty())
            return;
        // Only the viewer can go to a topic; a .chm or .hlp file opens as a whole, and `show`,
        // which carries the topic, is not called.
        if (isHtmlBook(file))
            show(HelpViewer::instance(file));
        else
            shell().openDocument(FindFile(QFileInfo(file).path(), QFileInfo(file).fileName()));
    });
}

}  // namespace

void rtnHelpContents(const QString &topic)
{
    if (topic.isEmpty()) {
        QWidget *active = QApplication::activeWindow();
        rtnHelpTopic(active ? HelpTopic(active) : 0);
        return;
    }
    showHelp([&](HelpViewer *viewer) { viewer->showTopic(topic); });
}

void rtnHelpTopic(int number)
{
    showHelp([&](HelpViewer *viewer) { viewer->showTopicNumber(number); });
}

void rtnShellOpen(const QString &target, QWidget *)
{
    ErrorBoundary(IgnoreError, [&] { shell().openDocument(target); });
}

qint64 rtnLaunchProgram(const QString &program, const QString &arguments, int, bool noWait)
{
    if (program.isEmpty())
        return 0;
    const QString command = quotedIfBlank(program);
    const QString line = arguments.isEmpty() ? command + QLatin1Char(' ') : command + QLatin1Char(' ') + arguments;
    rtnWriteLog(program + QStringLiteral(" Process Started"));
    rtnWriteLog(line);
    const qint64 pid = shell().startCommand(line);
    if (pid == 0) {
        ProgramValues &p = app().program;
        p.MessageText = QStringLiteral("Error trying to launch application ") + program;
        MsgBox(p.MessageText, Msg::Critical, p.MessageTitle);
        return 0;
    }
    if (!noWait)
        WaitForTerm1(pid);
    rtnWriteLog(program + QStringLiteral(" Process Complete"));
    return pid;
}

void WaitForTerm1(qint64 processId)
{
    Guarded(QStringLiteral("WaitForTerm1"), [&] {
        if (!processRunning(processId))
            return;
        rtnStatusMessage(QApplication::activeWindow(), QStringLiteral("Processing..."));
        // Polls about ten times a second and blocks the calling thread, so its window events wait
        // until the process has ended.
        while (processRunning(processId))
            QThread::msleep(100);
    });
}

QString CleanOpenCommand(const QString &openCommand)
{
    QString command = openCommand;
    // The quoted placeholder is looked for first, since taking the bare %1 out of "%1" would leave
    // an empty pair of quotes. The DDE switches are removed only when there is no placeholder.
    if (command.contains(QStringLiteral("\"%1\""), Qt::CaseInsensitive))
        command.remove(QStringLiteral("\"%1\""), Qt::CaseInsensitive);
    else if (command.contains(QStringLiteral("%1")))
        command.remove(QStringLiteral("%1"));
    else
        command.remove(QStringLiteral("-DDE"), Qt::CaseInsensitive).remove(QStringLiteral("/DDE"), Qt::CaseInsensitive);
    command = command.trimmed();
    // A program path with a blank needs quotes to stay one word: /opt/my viewer %1 has become
    // /opt/my viewer by now and ends as "/opt/my viewer".
    if (!command.startsWith(QLatin1Char('"')) && command.contains(QLatin1Char(' ')))
        command = QLatin1Char('"') + command + QLatin1Char('"');
    command.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return command;
}

bool rtnOpenWithAssociation(const QString &extension, const QString &file, bool noWait)
{
    const QString open = AssociatedOpenCommand(extension);
    if (open.isEmpty())
        return false;
    if (file.isEmpty())
        return true;
    const QString command = CleanOpenCommand(open);
    if (rtnLaunchProgram(command, quotedIfBlank(file), 3, noWait) != 0)
        return true;
    ProgramValues &p = app().program;
    p.MessageText = QStringLiteral("Error trying to launch application ") + command;
    MsgBox(p.MessageText, Msg::Critical, p.MessageTitle);
    return false;
}

void CompanyLogo(QLabel *image, int alignment)
{
    const QString logo = CompanyLogoFile();
    if (logo.isEmpty() || !image)
        return;
    ErrorBoundary(IgnoreError, [&] {
        // Hidden until the picture is ready: when it cannot be read, the message appears and the
        // label stays hidden.
        image->hide();
        image->setScaledContents(false);
        const QPixmap picture(logo);
        if (picture.isNull()) {
            ProgramValues &p = app().program;
            p.MessageText = QStringLiteral("Image was not found at the specified location.  The file may ")
                            + QStringLiteral("have been renamed or moved.  Please select a new file name.");
            MsgBox(p.MessageText, Msg::Exclamation, p.MessageTitle);
            return;
        }
        // Fits the picture into the label and keeps its proportions, where scaled contents would
        // stretch it: 400 x 100 in a label of 200 x 200 becomes 200 x 50. The label's size at this
        // moment counts, so it must have its final size before the call.
        image->setPixmap(picture.scaled(image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        image->setAlignment(alignment == 1 ? Qt::AlignRight | Qt::AlignVCenter
                            : alignment == 2 ? Qt::AlignCenter
                                             : Qt::AlignLeft | Qt::AlignVCenter);
        image->show();
    });
}

}  // namespace kv
