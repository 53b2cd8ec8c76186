// Test support for the bridge codec: an engine with a small native class whose instances count
// their destruction, and conversions between test texts and UTF-16.
#pragma once

#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/testing/test_engine.h"

#include <string>

namespace lumox::bridge::testing {

inline std::u16string Wide(std::string_view text) { return std::u16string(text.begin(), text.end()); }

inline std::string Narrow(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? char(c) : '?';
    return out;
}

class CodecTest : public lumox::testing::EngineTest {
protected:
    struct Instance {
        int* destroyed;
    };

    void SetUp() override {
        EngineTest::SetUp();
        cls = NewClass(*engine);
        cls->destroy = [](NativeClass*, void* instance) {
            if (instance == nullptr) return;
            auto* object = static_cast<Instance*>(instance);
            ++*object->destroyed;
            delete object;
        };
    }

    // A native whose destruction adds one to destroyed.
    Value NewNative() {
        Value cell;
        WrapInstance(*engine, cell, cls, new Instance{&destroyed});
        return cell;
    }

    NativeClass* cls = nullptr;
    int destroyed = 0;
};

} // namespace lumox::bridge::testing
