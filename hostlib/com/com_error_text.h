// The texts of failed COM calls. A failure gives the system's message for its HRESULT; where the
// system has none, a name from a table of the common COM and automation codes with the
// hexadecimal value ("Class not registered (0x80040154)"). An automation exception gives
// "source:description. See also: help file.". No text is ever empty.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>

namespace lumox {

std::wstring HresultText(HRESULT hr);

// The EXCEPINFO of one Invoke: its texts are kept until the text is made, then freed exactly once.
class AutomationException {
public:
    AutomationException() = default;
    AutomationException(const AutomationException&) = delete;
    AutomationException& operator=(const AutomationException&) = delete;
    ~AutomationException();

    EXCEPINFO* get() { return &info_; }
    // Runs the deferred fill-in first. A missing description is replaced by the text of the
    // exception's code.
    std::wstring text();

private:
    EXCEPINFO info_{};
};

} // namespace lumox
