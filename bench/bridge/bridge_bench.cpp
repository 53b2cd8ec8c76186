// The movie-script bridge natively: encodeValue and decodeValue throughput in MB of XML text per
// second, and FlashCall round trips per second through handleFlashCall into a script function
// and back to XML (the control's own COM hop is not part of this figure), for a small call and
// for one carrying a 10 kB string and a 1,000-element array.
#include "engine/arrays/array_record.h"
#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "engine/strings/string_record.h"
#include "shell/app/script_engine_setup.h"
#include "shell/bridge/bridge.h"
#include "shell/bridge/reference_table.h"
#include "shell/bridge/value_decoder.h"
#include "shell/bridge/value_encoder.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock never steps back, so a change of the system time during a run cannot distort a
// figure.
double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The least host a Bridge can be built on. Resources, the trace sink and callFunction answer with
// nothing, and quit, fullscreen and exec do nothing, so the timings hold no host work.
// createContext is the exception: it hands out a real script context.
class NoHost : public lumox::bridge::BridgeHost {
public:
    const std::vector<std::uint8_t>* moduleResource(std::string_view) override { return nullptr; }
    lumox::ScriptContext* createContext() override { return lumox::CreateContext(); }
    lumox::TraceSink* traceSink() override { return nullptr; }
    void quit() override {}
    void fullscreen(std::u16string_view) override {}
    void exec(std::u16string_view) override {}
    bool flashAtLeast8() override { return true; }
    std::optional<std::u16string> callFunction(const std::u16string&) override { return std::nullopt; }
};

// A value of about 1 MB of XML: an array of 10,000 records with a string, a double and an integer.
lumox::Value sampleValue(lumox::Engine& engine) {
    lumox::ArrayRecord* array = lumox::NewArray(engine);
    for (std::uint64_t i = 0; i < 10000; ++i) {
        lumox::ArrayRecord* row = lumox::NewArray(engine);
        // The text carries an ampersand and angle brackets on purpose: XML text cannot hold them
        // all as they are, so each row makes the encoder escape and the decoder turn the escapes
        // back.
        lumox::ArrayPut(engine, row, 0, lumox::StringFromAnsi(engine, "name & <value> " + std::to_string(i)));
        // Odd rows get a fraction and even rows a whole number held as a double: row 3 stores 1.5,
        // row 4 stores 2.0.
        lumox::ArrayPut(engine, row, 1, lumox::Value::Number(i * 0.5));
        lumox::ArrayPut(engine, row, 2, lumox::Value::Integer(static_cast<std::int64_t>(i)));
        lumox::ArrayPut(engine, array, i, lumox::Value::Array(row));
    }
    return lumox::Value::Array(array);
}

// Encodes one value 20 times, then decodes the resulting text 20 times. Both rates count the
// characters of the XML, not bytes in memory: a text of 1,000,000 characters encoded 20 times in
// 0.5 s gives 40 MB/s.
void codecThroughput() {
    lumox::Engine* engine = lumox::NewEngine();
    lumox::bridge::ReferenceTable references(*engine);
    const lumox::Value value = sampleValue(*engine);
    std::u16string xml;
    const int rounds = 20;
    auto start = Clock::now();
    // Each round replaces the text of the one before; the last one is the input of the decoding
    // loop, so this loop has to come first.
    for (int i = 0; i < rounds; ++i) xml = lumox::bridge::encodeValue(*engine, value, &references);
    const double encodeSeconds = secondsSince(start);
    const double megabytes = static_cast<double>(xml.size()) / 1e6;  // characters of XML
    start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        // Testing the tag uses the result and shows a decoding that did not give an array. A
        // failure only prints a line: the loop goes on and its time still counts.
        if (lumox::bridge::decodeReply(*engine, xml).tag != lumox::TAG_ARRAY) std::puts("decode failed");
        // The array just decoded is garbage by now. Collecting in every round keeps 20 of them
        // from piling up, and the collector's time is part of the decoding figure. The sample
        // value is not read again after the encoding loop, so it need not survive this.
        lumox::Collect(*engine);
    }
    const double decodeSeconds = secondsSince(start);
    std::printf("encodeValue: %.1f MB/s (%.2f M characters of XML per value)\n", megabytes * rounds / encodeSeconds,
                megabytes);
    std::printf("decodeValue (with the XML reader): %.1f MB/s\n", megabytes * rounds / decodeSeconds);
    lumox::DestroyEngine(engine);
}

// Sends the same request `calls` times and prints the rate and the mean length of an answer.
// Summing the lengths also makes use of every answer. For the small request each answer is
// <number>5</number>, 18 characters, so 20,000 calls add up to 360,000 and the line shows 18.
// `calls` must not be zero, since the mean is an integer division.
void roundTrips(lumox::bridge::Bridge& bridge, const char* label, const std::u16string& request, int calls) {
    const auto start = Clock::now();
    std::size_t answered = 0;
    for (int i = 0; i < calls; ++i) answered += bridge.handleFlashCall(request).size();
    const double seconds = secondsSince(start);
    std::printf("FlashCall %s: %.0f round trips/s (answer %zu characters)\n", label, calls / seconds,
                answered / static_cast<std::size_t>(calls));
}

void flashCalls() {
    // Declared before the bridge, so that it is destroyed after it.
    NoHost host;
    lumox::bridge::Bridge bridge(host);
    // Defines the two functions that the requests below name, so it must run before the first
    // round trip.
    bridge.dispatchCommand(u"Lumox_Eval", u"function echo(a) { return a; } function add(a, b) { return a + b; }");
    roundTrips(bridge, "small (add 2 numbers)",
               u"<invoke name=\"add\" returntype=\"xml\"><arguments><number>2</number><number>3</number>"
               u"</arguments></invoke>",
               20000);
    // Property 0 is the long string and the loop adds properties 1 to 1000, so the array that echo
    // returns has 1,001 elements in all.
    std::u16string big = u"<invoke name=\"echo\" returntype=\"xml\"><arguments><array><property id=\"0\"><string>";
    big.append(10000, u'x');
    big += u"</string></property>";
    for (int i = 1; i <= 1000; ++i) {
        // Built as narrow text because std::to_string gives that; every character is ASCII, so
        // copying them one by one into the UTF-16 request keeps their values.
        const std::string element = "<property id=\"" + std::to_string(i) + "\"><number>" + std::to_string(i) +
                                    "</number></property>";
        big.append(element.begin(), element.end());
    }
    big += u"</array></arguments></invoke>";
    // Far fewer calls than for the small request, because each one parses and writes the whole
    // array.
    roundTrips(bridge, "large (10 kB string + 1,000-element array, echoed)", big, 500);
}

} // namespace

int main() {
    // Comes before either benchmark creates an engine or a bridge.
    lumox::app::setUpScriptEngine();
    codecThroughput();
    flashCalls();
    return 0;
}
