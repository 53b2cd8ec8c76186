// The half-written output of a build, removed when the build is interrupted: while an object
// lives, SIGINT, SIGTERM and SIGHUP remove its file and then end the process as the signal asks.
// A signal the process was started ignoring stays ignored. One object at a time. On Windows this
// does nothing (a console interrupt ends the process with the file still open).
#pragma once

#include <string>

namespace lumox::pack {

class RemovedOnInterrupt {
public:
    explicit RemovedOnInterrupt(const std::string& path);
    ~RemovedOnInterrupt();
    RemovedOnInterrupt(const RemovedOnInterrupt&) = delete;
    RemovedOnInterrupt& operator=(const RemovedOnInterrupt&) = delete;
};

} // namespace lumox::pack
