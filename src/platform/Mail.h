// The desktop's mail composer, behind one seam: a new message with one
// recipient, a subject, a body and one attachment, shown to the user to send.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace kv {

struct MailMessage
{
    QString recipient;
    QString subject;
    QString body;
    QString attachment;  // a file path; empty for none
};

// The command line that opens the message in the desktop's mail program:
// xdg-email with the recipient, subject, body and attachment options, each
// only when given. Every text is the value of its option, so none of them is
// ever read as an option of its own.
QStringList MailCommandLine(const MailMessage &message);

class MailSeam
{
public:
    virtual ~MailSeam() = default;
    // Shows the message in the mail program; false when there is none, or it
    // could not take the message.
    virtual bool compose(const MailMessage &message) = 0;
};

MailSeam &mail();
// Replaces the mail program (tests install a scripted one); null restores the real one.
void setMail(std::unique_ptr<MailSeam> seam);

}  // namespace kv
