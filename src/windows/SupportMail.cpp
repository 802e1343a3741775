/*
 * Prepares mail to technical support and, at start-up, offers to report the error the previous run
 * left behind. The offer rests on the log state in app(): the kept log copy decides whether there
 * is anything to report, and the error text goes into the message body. The report is sent through
 * the general mail function, whose return code decides whether the log copy is deleted or kept for
 * the user to attach by hand.
 */
#include "windows/SupportMail.h"

#include "core/ErrorHandler.h"
#include "core/ProgramValues.h"
#include "platform/AppError.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Mail.h"

#include <QDir>
#include <QFile>

namespace kv {

namespace {

// Forgets the previous run's error and deletes the copy of its log (a missing file is no error).
void forgetErrorLog()
{
    LogState &log = app().log;
    // The path in ErrorLogCopy stays set after its file is gone, so a set path alone does not
    // prove that there is a log; rtnTroubleReport tests for the file as well.
    log.ErrorText.clear();
    if (!log.ErrorLogCopy.isEmpty())
        QFile::remove(log.ErrorLogCopy);
}

}  // namespace

int rtnSupportMail(const QString &subject, const QString &body, const QString &attachment)
{
    ProgramValues &p = app().program;
    const QString address = app().settings.TechSupportEmail;
    // This -1 comes without a message, since there is no address to tell the user; the -1 at the
    // end follows a message box.
    if (address.isEmpty())
        return -1;
    BusyCursor();
    MailMessage message;
    message.recipient = address;
    // A subject of "Unexpected Error" becomes "Unexpected Error - " and the program name.
    message.subject = subject.isEmpty() ? QStringLiteral("Technical Support Inquiry: ") + p.ProgramName
                                        : subject + QStringLiteral(" - ") + p.ProgramName;
    message.body = body;
    message.attachment = attachment;
    DefaultCursor();
    if (mail().compose(message))
        return 0;
    p.MessageText = QStringLiteral("To Contact Technical Support, please send an email message to ") + address;
    if (!attachment.isEmpty())
        p.MessageText += QStringLiteral("\nand attach the file ") + QDir::toNativeSeparators(attachment);
    MsgBox(p.MessageText, Msg::Information, p.MessageTitle);
    DefaultCursor();
    return -1;
}

QString TroubleReportBody(const QString &errorText)
{
    const QString paragraph = QStringLiteral("\n\n");
    return QStringLiteral("NOTE: THIS REPORT SHOULD ALSO BE FORWARDED TO APPROPRIATE SUPPORT ") + QStringLiteral("PERSONNEL") + paragraph
           + QStringLiteral("PLEASE FILL IN THE REQUESTED INFORMATION, BELOW") + paragraph
           + QStringLiteral("Please Enter the Priority of this problem ") + QStringLiteral("(High, Medium or Low): _______") + paragraph
           + QStringLiteral("Type of Request: PROBLEM") + paragraph
           + QStringLiteral("Problem Description: <DESCRIBE THE PROBLEM HERE>") + paragraph
           + QStringLiteral("Describe what you were doing when the problem occurred: ") + QStringLiteral("<DESCRIBE WHAT YOU WERE DOING HERE>")
           + paragraph + QStringLiteral("Add any additional comments here: <ADDITIONAL COMMENTS>") + paragraph
           + QStringLiteral("Error Message: ") + errorText.toUpper();
}

bool rtnTroubleReport()
{
    // Stays false on each early return and when the boundary swallows an error.
    bool prepared = false;
    // Any failure ends the offer and leaves the log copy in place.
    ErrorBoundary(IgnoreError, [&] {
        ProgramValues &p = app().program;
        // This refers to the same state that forgetErrorLog clears, so the report body must be
        // built from ErrorText before that call.
        const LogState &log = app().log;
        if (app().settings.TechSupportEmail.isEmpty())
            return;
        // Without a log file there is no offer, but an error text that is still set is cleared.
        if (log.ErrorLogCopy.isEmpty() || !QFile::exists(log.ErrorLogCopy)) {
            forgetErrorLog();
            return;
        }
        p.MessageText = QStringLiteral("An error was detected the last time this application was run.") + QLatin1Char('\n')
                        + QStringLiteral("Would you like to submit a trouble report ") + QStringLiteral("(an active internet connection is required)");
        p.MsgResponse = MsgBox(p.MessageText, Msg::Question | Msg::YesNo, p.MessageTitle);
        if (p.MsgResponse != Msg::AnswerYes) {
            forgetErrorLog();
            return;
        }
        // Without a mail program the user was told where to write and which file
        // to attach: the log copy stays for that message.
        if (rtnSupportMail(QStringLiteral("Unexpected Error"), TroubleReportBody(log.ErrorText), log.ErrorLogCopy) != 0)
            return;
        // The box holds the clean-up back until the user confirms, because the mail program may
        // still need the attached file that forgetErrorLog deletes.
        p.MessageText = QStringLiteral("Please press 'OK' after the message has been sent successfully.");
        MsgBox(p.MessageText, Msg::Information, p.MessageTitle);
        forgetErrorLog();
        prepared = true;
    });
    return prepared;
}

}  // namespace kv
