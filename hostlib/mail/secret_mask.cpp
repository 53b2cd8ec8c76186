#include "hostlib/mail/secret_mask.h"

namespace lumox::mail {

std::string MaskedLine(std::string_view line, std::size_t keep) {
    std::size_t body = line.size();
    while (body > 0 && (line[body - 1] == '\r' || line[body - 1] == '\n')) --body;
    std::string shown(line.substr(0, std::min(keep, body)));
    shown += "****";
    shown.append(line.substr(body));
    return shown;
}

} // namespace lumox::mail
