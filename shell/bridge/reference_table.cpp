/*
 * Keeps two maps in step: number to pin, and native handle to number. Issuing adds to both and
 * removing erases from both, so one object has at most one live number.
 */
#include "shell/bridge/reference_table.h"

#include "engine/pins/pin.h"

#include <cmath>
#include <limits>

namespace lumox::bridge {

std::optional<std::int32_t> ReferenceTable::issue(const Value& native) {
    if (native.tag != TAG_NATIVE || native.as.native == nullptr) return std::nullopt;
    if (auto known = numbersByHandle_.find(native.as.native); known != numbersByHandle_.end()) {
        return static_cast<std::int32_t>(known->second);
    }
    // Tested before the increment, because signed overflow would be undefined.
    if (lastNumber_ == std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    const std::int32_t number = ++lastNumber_;
    entries_[number] = PinValue(engine_, native);
    numbersByHandle_[native.as.native] = number;
    return number;
}

std::optional<Value> ReferenceTable::find(std::int64_t number) const {
    auto entry = entries_.find(number);
    if (entry == entries_.end()) return std::nullopt;
    return entry->second->value;
}

std::optional<std::int64_t> ReferenceTable::numberOf(const Value& number) {
    if (number.tag == TAG_INTEGER) return number.as.integer;
    if (number.tag == TAG_DOUBLE) {
        const double d = number.as.real;
        // The range test comes before the cast and also rejects NaN. 3.0 gives 3, while 0.0 and
        // 2.5 give nothing.
        if (d >= 1 && d <= std::numeric_limits<std::int32_t>::max() && std::floor(d) == d) {
            return static_cast<std::int64_t>(d);
        }
    }
    return std::nullopt;
}

std::optional<Value> ReferenceTable::findValue(const Value& number) const {
    const auto n = numberOf(number);
    if (!n) return std::nullopt;
    return find(*n);
}

bool ReferenceTable::remove(std::int64_t number) {
    auto entry = entries_.find(number);
    if (entry == entries_.end()) return false;
    Pin* pin = entry->second;
    // The handle key is read through the pin, so this must happen before UnpinValue.
    numbersByHandle_.erase(pin->value.as.native);
    entries_.erase(entry);
    UnpinValue(engine_, pin);
    return true;
}

} // namespace lumox::bridge
