// Feeds arbitrary bytes to the stand-in's action, scenario and request readers, and plays a
// movie made of them for a few ticks.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "standin/core/action_reader.h"
#include "standin/core/invoke_request.h"
#include "standin/core/movie_player.h"
#include "standin/core/scenario.h"

namespace {

// Swallows what the movie sends out, so a run leaves no log behind. Requests get an empty answer,
// which is also an input the player must cope with.
struct Quiet : lumox::standin::MovieEvents {
    void fsCommand(const std::string&, const std::string&) override {}
    std::string flashCall(const std::string&) override { return {}; }
    void log(const std::vector<std::string>&) override {}
};

} // namespace

// Gives the same bytes to each reader in turn, as raw data or as text, and drops the results: a
// crash or a sanitizer report is the only finding. An empty input is passed on too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    lumox::standin::ReadActions(bytes);
    lumox::standin::Scenario scenario;
    scenario.parse(text);
    lumox::standin::ParseInvokeRequest(text);

    lumox::swf::MovieResult movie = lumox::swf::ReadMovie(bytes, 1 << 20);
    if (movie.movie) {
        Quiet events;
        // Must be declared after events, which the player is given to report to and which
        // therefore has to outlive it.
        lumox::standin::MoviePlayer player(events);
        player.load(std::move(*movie.movie));
        for (std::uint64_t now = 0; now < 20; ++now)
            player.tick(now * 20000);
        // Comes after the ticks, so that callbacks defined by steps already played can be reached.
        player.callFunction(std::string(text));
    }
    return 0;
}
