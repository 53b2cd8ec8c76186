// How a dialogue reports to its script handler: code 0 a failure (the system's or the dialogue's
// words), 1 a reply of the server, 2 a command line just sent (secrets masked), 3 progress (a
// byte count in decimal). False stops the dialogue: the handler's answer to a code 3, or the
// object or its engine gone while the handler ran.
#pragma once

#include <functional>
#include <string_view>

namespace lumox::mail {

enum ReportCode : int { kReportFailure = 0, kReportReply = 1, kReportCommand = 2, kReportProgress = 3 };

using MailReport = std::function<bool(int code, std::string_view text)>;

} // namespace lumox::mail
