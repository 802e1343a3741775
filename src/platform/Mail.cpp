#include "platform/Mail.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace kv {

namespace {

// How long the launcher may take to say whether it found a mail program.
constexpr int LauncherAnswerMs = 15000;

class DesktopMail : public MailSeam
{
public:
    // The launcher hands the message to the mail program and ends; its status
    // says whether there was one. One still running after the wait is taken as
    // the mail program itself in front of the user, and left to run.
    bool compose(const MailMessage &message) override
    {
        QStringList command = MailCommandLine(message);
        const QString program = command.takeFirst();
        auto *launcher = new QProcess;
        launcher->setProcessChannelMode(QProcess::ForwardedChannels);
        launcher->start(program, command);
        if (!launcher->waitForStarted()) {
            delete launcher;
            return false;
        }
        QEventLoop wait;
        QTimer::singleShot(LauncherAnswerMs, &wait, &QEventLoop::quit);
        QObject::connect(launcher, &QProcess::finished, &wait, &QEventLoop::quit);
        if (launcher->state() != QProcess::NotRunning)
            wait.exec(QEventLoop::ExcludeUserInputEvents);
        if (launcher->state() != QProcess::NotRunning) {
            QObject::connect(launcher, &QProcess::finished, launcher, &QObject::deleteLater);
            return true;
        }
        const bool handedOver = launcher->exitStatus() == QProcess::NormalExit && launcher->exitCode() == 0;
        delete launcher;
        return handedOver;
    }
};

std::unique_ptr<MailSeam> &current()
{
    static std::unique_ptr<MailSeam> seam = std::make_unique<DesktopMail>();
    return seam;
}

}  // namespace

QStringList MailCommandLine(const MailMessage &message)
{
    QStringList command{QStringLiteral("xdg-email"), QStringLiteral("--utf8")};
    if (!message.recipient.isEmpty())
        command << QStringLiteral("--to") << message.recipient;
    if (!message.subject.isEmpty())
        command << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty())
        command << QStringLiteral("--body") << message.body;
    // The mail program reads the attachment by its full path.
    if (!message.attachment.isEmpty())
        command << QStringLiteral("--attach") << QFileInfo(message.attachment).absoluteFilePath();
    return command;
}

MailSeam &mail() { return *current(); }

void setMail(std::unique_ptr<MailSeam> seam)
{
    current() = seam ? std::move(seam) : std::make_unique<DesktopMail>();
}

}  // namespace kv
