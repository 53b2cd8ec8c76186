// The Date class keeps the time-zone adjustment of the moment its engine was created: a later
// change of the system's zone reaches new engines only. (POSIX: the zone is changed through TZ.)
#include "engine/builtins/corelib/corelib_classes.h"
#include "engine/builtins/date/date_class.h"
#include "engine/compiler/compiler.h"
#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "engine/core/trace_sink.h"
#include "engine/registry/class_registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace lumox {
namespace {

// Each write replaces the line before, so only the last traced line remains to be compared.
class LastLineSink : public TraceSink {
public:
    void write(std::string_view text) override { line = text; }
    std::string line;
};

// Restores TZ on destruction, so an ASSERT that leaves the test early does not leak its zone into
// other tests.
class ZoneSetting {
public:
    ZoneSetting() {
        // The value is copied because later setenv calls may invalidate the pointer from getenv.
        if (const char* zone = std::getenv("TZ")) saved_ = zone;
    }
    ~ZoneSetting() {
        if (saved_) setenv("TZ", saved_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    void set(const char* zone) {
        setenv("TZ", zone, 1);
        // tzset makes the C library read the changed TZ.
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

ScriptContext* NewDateContext(ClassRegistry& registry) {
    compiler::InstallCompiler();
    FillCorelibEntries(registry);
    // Set after FillCorelibEntries so that this routine is the one left in the slot.
    registry.entries[REG_DATE] = RegisterDateClass;
    ContextOptions options;
    options.registry = &registry;
    return CreateContext(&options);
}

std::string Trace(ScriptContext& context, const char* script) {
    LastLineSink sink;
    context.engine->traceSink = &sink;
    const int ran = RunText(context, script);
    // The sink lives on this function's stack, so the engine must drop its pointer before
    // returning.
    context.engine->traceSink = nullptr;
    return ran == 1 ? sink.line : "run failed: " + std::string(context.engine->errorBuffer);
}

TEST(DateClass, AnEngineKeepsTheZoneOfItsCreation) {
    ZoneSetting zone;
    ClassRegistry registry;
    // POSIX zone strings count positive west of UTC: XXX-1 is an hour ahead, XXX+5 five hours
    // behind.
    zone.set("XXX-1");
    ScriptContext* east = NewDateContext(registry);
    ASSERT_NE(east, nullptr);
    zone.set("XXX+5");
    ScriptContext* west = NewDateContext(registry);
    ASSERT_NE(west, nullptr);

    const char* script = "var d = new Date(0); trace(d.getHours(), ' ', d.getTimezoneOffset(), ' ', d.getUTCHours());";
    // The process zone is now XXX+5, so an answer of 1 and -60 can only come from the adjustment
    // kept at creation.
    EXPECT_EQ(Trace(*east, script), "1 -60 0");
    EXPECT_EQ(Trace(*west, script), "19 300 0");
    // Midnight UTC is 946684800000; the eastern engine is 3600000 ms earlier and the western one
    // 18000000 ms later.
    EXPECT_EQ(Trace(*east, "trace(new Date(2000, 0, 1).getTime());"), "946681200000");
    EXPECT_EQ(Trace(*west, "trace(new Date(2000, 0, 1).getTime());"), "946702800000");
    DestroyContext(west);
    DestroyContext(east);
}

} // namespace
} // namespace lumox
