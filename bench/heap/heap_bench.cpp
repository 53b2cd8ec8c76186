// The collected heap: how fast small records are allocated (with the collections their garbage
// brings), and how long a full collection of a 100 MB heap of live objects takes.
#include "engine/core/engine.h"
#include "engine/heap/heap.h"
#include "engine/objects/script_object.h"
#include "engine/strings/string_record.h"

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Runs `allocate` n times as an interpreter would: garbage only, a collection point after each.
void AllocationRate(const char* what, long n, const std::function<void(lumox::Engine&)>& allocate) {
    // A fresh engine for each kind of record, so that neither its garbage nor its count of
    // collections carries over to the next line.
    lumox::Engine* engine = lumox::NewEngine();
    const auto start = Clock::now();
    for (long i = 0; i < n; ++i) {
        // The result is dropped, so the record is already garbage when the next line may collect.
        // The collector's time is inside the measured span: 20,000,000 records in 0.4 s print as
        // 50.0 M/s.
        allocate(*engine);
        lumox::MaybeCollect(*engine);
    }
    const double s = Seconds(start);
    std::printf("%-32s %8.1f M/s  (%ld in %.3f s, %zu collections)\n", what, n / s / 1e6, n, s,
                engine->heap.collections);
    lumox::DestroyEngine(engine);
}

// Builds a linked list of objects up to the wanted size, then times two collections: one in which
// everything survives and one in which nothing does. The order matters, as the second one frees
// what the first had to keep.
void FullCollection(std::size_t targetBytes) {
    lumox::Engine* engine = lumox::NewEngine();
    const lumox::SymbolId next = lumox::Intern(*engine, "next");
    const lumox::SymbolId value = lumox::Intern(*engine, "value");
    const lumox::SymbolId name = lumox::Intern(*engine, "name");
    // Until the list is stored in a global, only the local `head` leads to it, so a collection
    // during the building could free objects still needed.
    engine->heap.threshold = static_cast<std::size_t>(-1);  // build without collecting
    lumox::Value head = lumox::Value::Null();
    long objects = 0;
    while (engine->heap.totalBytes < targetBytes) {
        lumox::ScriptObject* o = lumox::NewObject(*engine);
        // Each new object points to the one before it and the first to null, so the newest object
        // leads to all the others.
        lumox::ObjectPut(*engine, o, next, head);
        lumox::ObjectPut(*engine, o, value, lumox::Value::Integer(objects));
        // Mixes strings in among the objects: numbers 0, 8, 16 and so on get one, so 17 objects
        // carry 3.
        if (objects % 8 == 0) lumox::ObjectPut(*engine, o, name, lumox::StringFromAnsi(*engine, "a name"));
        head = lumox::Value::Object(o);
        ++objects;
    }
    // Globals are indexed by symbol, so the id of the property name serves as the global's name
    // too.
    engine->globals.cells[next] = head;  // everything is reachable from one global
    auto start = Clock::now();
    lumox::Collect(*engine);
    const double live = Seconds(start);
    // Clearing this one cell cuts off the whole list, and the next collection finds all of it
    // dead. `head` is not used again.
    engine->globals.cells[next] = lumox::Value::Undefined();
    start = Clock::now();
    lumox::Collect(*engine);
    const double dead = Seconds(start);
    std::printf("full collection of %zu MB, %ld objects: %.1f ms all live, %.1f ms all dead\n",
                engine->heap.totalBytes >> 20, objects, live * 1e3, dead * 1e3);
    lumox::DestroyEngine(engine);
}

} // namespace

int main() {
    const long n = 20000000;
    AllocationRate("HeapAlloc(24)", n, [](lumox::Engine& e) { lumox::HeapAlloc(e, 24); });
    AllocationRate("NewObject", n, [](lumox::Engine& e) { lumox::NewObject(e); });
    // Half as many rounds, since each one allocates an object and also stores a property. The
    // engine's ready-made symbol saves looking up a name in every round.
    AllocationRate("NewObject with one slot", n / 2, [](lumox::Engine& e) {
        lumox::ObjectPut(e, lumox::NewObject(e), e.idValueOf, lumox::Value::Integer(1));
    });
    AllocationRate("StringFromAnsi(\"short\")", n / 2, [](lumox::Engine& e) { lumox::StringFromAnsi(e, "short"); });
    // 100 times 1,048,576 bytes, the same megabyte the report divides by.
    FullCollection(std::size_t{100} << 20);
    return 0;
}
