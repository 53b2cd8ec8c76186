#include "hostlib/ui/dialog_error.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace lumox::ui {
namespace {

struct NamedCode {
    std::uint32_t code;
    std::string_view name;
};

// The codes of cderr.h.
constexpr std::array kCodes{
    NamedCode{0xFFFF, "CDERR_DIALOGFAILURE"},
    NamedCode{0x0001, "CDERR_STRUCTSIZE"},
    NamedCode{0x0002, "CDERR_INITIALIZATION"},
    NamedCode{0x0003, "CDERR_NOTEMPLATE"},
    NamedCode{0x0004, "CDERR_NOHINSTANCE"},
    NamedCode{0x0005, "CDERR_LOADSTRFAILURE"},
    NamedCode{0x0006, "CDERR_FINDRESFAILURE"},
    NamedCode{0x0007, "CDERR_LOADRESFAILURE"},
    NamedCode{0x0008, "CDERR_LOCKRESFAILURE"},
    NamedCode{0x0009, "CDERR_MEMALLOCFAILURE"},
    NamedCode{0x000A, "CDERR_MEMLOCKFAILURE"},
    NamedCode{0x000B, "CDERR_NOHOOK"},
    NamedCode{0x000C, "CDERR_REGISTERMSGFAIL"},
    NamedCode{0x1001, "PDERR_SETUPFAILURE"},
    NamedCode{0x1002, "PDERR_PARSEFAILURE"},
    NamedCode{0x1003, "PDERR_RETDEFFAILURE"},
    NamedCode{0x1004, "PDERR_LOADDRVFAILURE"},
    NamedCode{0x1005, "PDERR_GETDEVMODEFAIL"},
    NamedCode{0x1006, "PDERR_INITFAILURE"},
    NamedCode{0x1007, "PDERR_NODEVICES"},
    NamedCode{0x1008, "PDERR_NODEFAULTPRN"},
    NamedCode{0x1009, "PDERR_DNDMMISMATCH"},
    NamedCode{0x100A, "PDERR_CREATEICFAILURE"},
    NamedCode{0x100B, "PDERR_PRINTERNOTFOUND"},
    NamedCode{0x100C, "PDERR_DEFAULTDIFFERENT"},
    NamedCode{0x2001, "CFERR_NOFONTS"},
    NamedCode{0x2002, "CFERR_MAXLESSTHANMIN"},
    NamedCode{0x3001, "FNERR_SUBCLASSFAILURE"},
    NamedCode{0x3002, "FNERR_INVALIDFILENAME"},
    NamedCode{0x3003, "FNERR_BUFFERTOOSMALL"},
    NamedCode{0x4001, "FRERR_BUFFERLENGTHZERO"},
    NamedCode{0x5001, "CCERR_CHOOSECOLORCODES"},
};

} // namespace

std::string CommonDialogErrorText(std::uint32_t code) {
    if (code == 0) return {};
    std::string_view name = "Common dialog error";
    for (const NamedCode& known : kCodes)
        if (known.code == code) name = known.name;
    char value[16];
    std::snprintf(value, sizeof value, "0x%X", static_cast<unsigned>(code));
    return std::string(name) + " (" + value + ")";
}

} // namespace lumox::ui
