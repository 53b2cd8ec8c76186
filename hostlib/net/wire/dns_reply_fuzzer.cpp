// The MX reply reader on arbitrary bytes: it must end promptly, read nothing out of bounds and
// give only names of at most 255 characters.
#include "hostlib/net/wire/dns_message.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto records = lumox::net::ReadMxReply({data, size});
    if (records) {
        for (const auto& record : *records) {
            if (record.exchange.size() > lumox::net::kMaxDnsName) std::abort();
        }
    }
    return 0;
}
