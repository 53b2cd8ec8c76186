// The FTP session objects scripts get from Inet.openFtp, bound under the global `_InetFtp_`
// ("[object Inet.Ftp]"): connect, the file and folder operations, list, download and upload with
// their onDownload and onUpload handlers, and currentDir.
#pragma once

#include "engine/binding/class_binding.h"
#include "hostlib/net/ftp_session.h"

namespace lumox {

struct Engine;

void RegisterFtpSessionClass(Engine& engine);

// Inet.openFtp(server, port, user, password, passive, proxy, proxyUser, proxyPassword): a
// session object that has not connected yet; null only when WinInet is missing.
void InetOpenFtp(MethodCall& c);

// What a session object would connect to; null for any other value. For tests.
const FtpTarget* FtpTargetOf(const Value& value);

} // namespace lumox
