#include "platform/Mail.h"

#include <QFileInfo>
#include <QProcess>

namespace kv {

namespace {

class DesktopMail : public MailSeam
{
public:
    bool compose(const MailMessage &message) override
    {
        QStringList command = MailCommandLine(message);
        const QString program = command.takeFirst();
        return QProcess::startDetached(program, command);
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
