// A library of the project's own for the DLL call tests: functions with the stdcall and cdecl
// conventions that take and return every scalar kind, structures of 4, 8 and 12 bytes by value
// and by pointer, and write through pointers. Natively everything is the C convention.
#include <cstdint>

#ifdef _WIN32
#define EXPORT extern "C" __declspec(dllexport)
#define STDCALL __stdcall
#define CDECL __cdecl
#else
#define EXPORT extern "C" __attribute__((visibility("default")))
#define STDCALL
#define CDECL
#endif

struct S4 {
    std::int16_t a, b;
};
struct S8 {
    std::int32_t x, y;
};
struct S12 {
    std::int32_t a, b, c;
};
struct Named {
    const char* text;
    std::int32_t* counter;
};

EXPORT char STDCALL nextChar(char c) { return char(c + 1); }
EXPORT unsigned char CDECL byte200() { return 200; }
EXPORT std::int16_t STDCALL negShort(std::int16_t s) { return std::int16_t(-s); }
EXPORT std::int32_t STDCALL sum3(std::int32_t a, std::int32_t b, std::int32_t c) { return a + b + c; }
EXPORT std::int32_t CDECL sum3c(std::int32_t a, std::int32_t b, std::int32_t c) { return a + b + c; }
EXPORT std::int64_t STDCALL mul64(std::int64_t a, std::int64_t b) { return a * b; }
EXPORT float CDECL halfFloat(float f) { return f / 2; }
EXPORT double STDCALL addDouble(double a, double b) { return a + b; }
EXPORT std::int32_t STDCALL charCode(std::int32_t c) { return c; }

EXPORT S4 STDCALL makeS4(std::int16_t a, std::int16_t b) { return S4{a, b}; }
EXPORT S4 CDECL swapS4(S4 s) { return S4{s.b, s.a}; }
EXPORT S8 STDCALL swapS8(S8 s) { return S8{s.y, s.x}; }
EXPORT S12 STDCALL addS12(S12 s, std::int32_t n) { return S12{s.a + n, s.b + n, s.c + n}; }
EXPORT S12 CDECL makeS12c(std::int32_t a) { return S12{a, a * 2, a * 3}; }
EXPORT std::int32_t CDECL sumS12(const S12* s) { return s == nullptr ? -1 : s->a + s->b + s->c; }
EXPORT void STDCALL fillS8(S8* s, std::int32_t x, std::int32_t y) {
    s->x = x;
    s->y = y;
}

EXPORT void STDCALL writeInt(std::int32_t* p, std::int32_t v) { *p = v; }
EXPORT void STDCALL writeDouble(double* p) { *p *= 2; }
EXPORT void CDECL writeText(char* buffer) {
    buffer[0] = 'h';
    buffer[1] = 'i';
    buffer[2] = 0;
}
EXPORT std::int32_t STDCALL ansiLength(const char* s) {
    std::int32_t n = 0;
    while (s[n] != 0) ++n;
    return n;
}
EXPORT std::int32_t STDCALL wideLength(const char16_t* s) {
    std::int32_t n = 0;
    while (s[n] != 0) ++n;
    return n;
}
// Counts the text's characters into *counter and returns the text's address.
EXPORT const char* STDCALL countNamed(Named* n) {
    std::int32_t length = 0;
    while (n->text[length] != 0) ++length;
    *n->counter = length;
    return n->text;
}
EXPORT std::int32_t STDCALL sumStream(const unsigned char* bytes, std::int32_t n) {
    std::int32_t total = 0;
    for (std::int32_t i = 0; i < n; ++i) total += bytes[i];
    return total;
}

// Memory that outlives calls, for the raw-memory readers.
EXPORT const char* STDCALL greeting() { return "hello"; }
EXPORT const char16_t* STDCALL wideGreeting() { return u"wide"; }
EXPORT const S8* STDCALL staticS8() {
    static const S8 s{5, 6};
    return &s;
}
