// The numbers by which the movie refers to native script objects. A native that crosses into the
// movie is pinned in the engine (so the collector keeps it) and gets a number issued from a
// counter; numbers are never reused within one table and are never addresses, so a number that
// comes back is only ever looked up here, never dereferenced.
#pragma once

#include "engine/value/value.h"

#include <cstdint>
#include <map>
#include <optional>

namespace lumox {
struct Engine;
struct Pin;
} // namespace lumox

namespace lumox::bridge {

class ReferenceTable {
public:
    // The table lives as long as its engine: the engine's destruction ends the pins, so the
    // table's destructor leaves them alone.
    explicit ReferenceTable(Engine& engine) : engine_(engine) {}
    ReferenceTable(const ReferenceTable&) = delete;
    ReferenceTable& operator=(const ReferenceTable&) = delete;

    // The number of a native value, pinning it on its first crossing; the same object keeps its
    // number while its entry lives. Nothing when the value is not a native or the counter is
    // spent.
    std::optional<std::int32_t> issue(const Value& native);
    // The native a live entry holds.
    std::optional<Value> find(std::int64_t number) const;
    // The number a value from the movie stands for: an integer, or a double with an integral
    // value in the range of issued numbers.
    static std::optional<std::int64_t> numberOf(const Value& number);
    std::optional<Value> findValue(const Value& number) const;
    // Ends the entry: the pin is removed and the object's instance destroyed at once. False when
    // the number names no live entry.
    bool remove(std::int64_t number);

    std::size_t size() const { return entries_.size(); }

private:
    Engine& engine_;
    std::int32_t lastNumber_ = 0;
    std::map<std::int64_t, Pin*> entries_;
    std::map<const NativeHandle*, std::int64_t> numbersByHandle_;
};

} // namespace lumox::bridge
