// Feeds arbitrary bytes (read as UTF-16) to the request reader, decodes the arguments and encodes
// them again: no crash, no hang, and every encoding must read back.
#include "engine/core/engine.h"
#include "shell/bridge/flash_request.h"
#include "shell/bridge/reference_table.h"
#include "shell/bridge/value_decoder.h"
#include "shell/bridge/value_encoder.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    // A first byte 0xFF marks UTF-16 input; otherwise each byte is one character, so that the
    // ASCII seeds stay readable.
    if (size > 0 && data[0] == 0xFF) {
        for (std::size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    } else {
        for (std::size_t i = 0; i < size; ++i) text.push_back(static_cast<char16_t>(data[i]));
    }
    lumox::Engine* engine = lumox::NewEngine();
    {
        lumox::bridge::ReferenceTable references(*engine);
        const lumox::bridge::FlashRequest request = lumox::bridge::parseRequest(*engine, text);
        for (std::size_t i = 1; i < request.arguments.size(); ++i) {
            const std::u16string xml = lumox::bridge::encodeValue(*engine, request.arguments[i], &references);
            if (lumox::bridge::decodeReply(*engine, xml).tag == lumox::TAG_UNDEFINED && xml != u"<undefined/>") {
                std::abort();
            }
        }
    }
    lumox::DestroyEngine(engine);
    return 0;
}
