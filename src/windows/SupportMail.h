// Mail to technical support through the desktop's mail program, and the
// trouble report offered at start-up after a run that ended with an error.
#pragma once

#include <QString>

namespace kv {

// Opens a new message to TechSupportEmail for the user to complete and send.
// An empty Subject gives "Technical Support Inquiry: <program>"; Body and
// Attachment are used when given. 0 when the message was shown, -1 when no
// support address is set or no mail program could be started (the user is
// then told the address).
int rtnSupportMail(const QString &subject = {}, const QString &body = {}, const QString &attachment = {});

// The body of a trouble report with this error text.
QString TroubleReportBody(const QString &errorText);

// At start-up: when a support address is set and the previous run's log was
// kept after an error, offers a trouble report with that log attached. The
// kept log is deleted once offered, whatever the answer. True when a report
// was prepared.
bool rtnTroubleReport();

}  // namespace kv
