// Parsing of outside messages, then regeneration of what was parsed and a second parse of that.
#include "hostlib/mail/body_writer.h"
#include "hostlib/mail/mime_parser.h"
#include "hostlib/mail/top_level_headers.h"
#include "hostlib/streams/file_platform.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// libFuzzer calls this once per input. A broken rule ends in abort, which it records as a crash; a
// normal run returns 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumox::mail;
    const std::string_view message(reinterpret_cast<const char*>(data), size);
    const HeaderFields fields = ParseHeaderFields(message);
    const PartTable table = ParseParts(message);
    for (const auto* list : {&table.attachments, &table.items}) {
        for (const PartRecord& part : *list) {
            // Checked before the table goes to WriteBody. An empty part (start equal to end) and a
            // part ending exactly at size both pass.
            if (part.start > part.end || part.end > size) std::abort();
        }
    }

    std::FILE* source = lumox::streams::OpenTemporaryFile();
    std::FILE* out = lumox::streams::OpenTemporaryFile();
    // Without both temporary files the round trip is skipped, not counted as a failure. An empty
    // input still goes through, since fwrite of 0 bytes returns 0.
    if (source != nullptr && out != nullptr && std::fwrite(data, 1, size, source) == size) {
        const std::string headers = TopLevelHeaders(fields, "iso-8859-1");
        std::fwrite(headers.data(), 1, headers.size(), out);
        const auto written = WriteBody(out, headers.size(), source, PlanOf(table), "iso-8859-1");
        if (!written) std::abort();
        const auto length = lumox::streams::FileLength(out);
        std::string again(length ? std::size_t(*length) : 0, '\0');
        // C requires a reposition between writing and reading the same stream, and the second
        // parse has to begin at the headers.
        if (lumox::streams::SeekFile(out, 0) && !again.empty()) {
            if (std::fread(again.data(), 1, again.size(), out) != again.size()) std::abort();
        }
        const PartTable reparsed = ParseParts(again);
        // Regeneration keeps every attachment and item.
        if (reparsed.attachments.size() != written->attachments.size() || reparsed.items.size() != written->items.size()) {
            std::abort();
        }
    }
    // One file may have opened without the other, so each is closed on its own.
    if (source != nullptr) std::fclose(source);
    if (out != nullptr) std::fclose(out);
    return 0;
}
