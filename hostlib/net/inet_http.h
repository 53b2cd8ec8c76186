// The HTTP members of Inet: getUrl and the header queries, each loading WinInet for its call.
// They have the binding's member signatures; getUrl also takes the object's onGetUrl handler.
// No member raises a script error: each gives its failure result (false, -1, 0.0, null).
#pragma once

#include "engine/binding/class_binding.h"
#include "engine/value/value.h"

namespace lumox {

// What getUrl needs of its Inet object: the onGetUrl cell (undefined or a function) and the
// object itself, the handler's `this`.
struct GetUrlHandler {
    Value function;
    Value self;
};

// getUrl(url, localPath): true when the resource was written whole to the file.
void InetGetUrl(MethodCall& c, const GetUrlHandler& handler);
// getHttpFileSize(url): the Content-Length as a 64-bit number; -1 on failure.
void InetGetHttpFileSize(MethodCall& c);
// getHttpFileStatus(url): the status code; -1 on failure.
void InetGetHttpFileStatus(MethodCall& c);
// getHttpFileLastModifiedTime(url): the Last-Modified instant as a time value; 0.0 on failure.
void InetGetHttpFileLastModifiedTime(MethodCall& c);
// getHttpFileHeader(url, name): the header's value; null on failure.
void InetGetHttpFileHeader(MethodCall& c);

} // namespace lumox
