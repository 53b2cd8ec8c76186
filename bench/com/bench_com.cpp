// Automation calls per second, each loop beside its peers in the same run:
// - d.Item("k") on a Scripting.Dictionary and t.AddInts(i, 1) on the test server, as Lumox
//   loops, as the same loops in Wine's JScript run through ScriptHost, and as C++ Invoke loops
//   (with the member id cached, and with GetIDsOfNames before every call);
// - an Enumerator over a Dictionary of 10,000 keys, next to a raw IEnumVARIANT loop;
// - an Enumerator over the Files of a folder of 1,000 files, where every element is an object
//   to wrap, next to the raw loop over the same collection.
// The test server is the one the wine session registers ("LxTest.Server").
#include "engine/compiler/compiler.h"
#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "engine/value/value.h"
#include "framework/com/bstr.h"
#include "framework/com/com_ptr.h"
#include "framework/com/variant.h"
#include "hostlib/host_classes.h"

#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace lumox;
using framework::ComPtr;
using Clock = std::chrono::steady_clock;

namespace {

// The scripts get these numbers as text and the C++ loops as arguments, so both sides do the same
// amount of work; the enumerator walks fail unless they see exactly this many elements.
constexpr int kCalls = 200000;
constexpr int kKeys = 10000;
constexpr int kFiles = 1000;

double Seconds(const std::function<bool()>& work, bool& ok) {
    const auto start = Clock::now();
    ok = work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The best of three runs, in seconds; negative when a run failed.
double Best(const std::function<bool()>& work) {
    // Larger than the time of a real run, so the first success replaces it.
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const double seconds = Seconds(work, ok);
        // One failure voids the measurement: if the second of three runs fails, the time of the
        // first is dropped and Row prints "failed".
        if (!ok) return -1;
        best = std::min(best, seconds);
    }
    return best;
}

// reference is the Lumox rate in millions per second. It is 0 for the Lumox row itself and when
// the Lumox loop failed, and the ratio is then left out.
void Row(const char* what, double seconds, int count, double reference) {
    if (seconds < 0) {
        std::printf("  %-52s failed\n", what);
        return;
    }
    // 200,000 calls in 0.1 s give 2.000 M/s; against a reference of 1.6 the row ends in "1.25 x
    // Lumox".
    const double rate = count / seconds / 1e6;
    std::printf("  %-52s %7.3f M/s", what, rate);
    if (reference > 0) std::printf("  %5.2f x Lumox", rate / reference);
    std::printf("\n");
}

// One script context serves the whole benchmark. Variables outlive the text that set them, which
// is how a timed text finds the `o`, `js`, `big` or `files` that an untimed one prepared.
class Lumox {
public:
    Lumox() {
        compiler::InstallCompiler();
        // The registry is filled before CreateContext receives it, because the context registers
        // its classes from there and the scripts need ActiveXObject, Enumerator and ScriptHost.
        FillHostClassEntries(registry_);
        ContextOptions options;
        options.registry = &registry_;
        context_ = CreateContext(&options);
    }
    // A destructor's body runs before the members are destroyed, so the context ends while the
    // registry it points to still exists.
    ~Lumox() { DestroyContext(context_); }
    bool ok() const { return context_ != nullptr; }
    bool run(const std::string& text) {
        // Only a result of 1 counts as success. The error is printed here, so a failure shows even
        // where the caller ignores the return value.
        const bool ran = RunTextN(*context_, text.data(), text.size()) == 1;
        if (!ran) std::printf("  script failed: %s\n", context_->engine->errorBuffer);
        return ran;
    }
    // Runs text whose last value must be true (a loop that reached its end).
    bool runToTrue(const std::string& text) {
        if (!run(text)) return false;
        // A text that ends in `i == 200000;` leaves that comparison here. Any other type fails,
        // even a nonzero number, so a timed text has to end in a comparison.
        const Value& last = context_->engine->lastResult;
        return last.tag == TAG_BOOLEAN && last.as.boolean != 0;
    }

private:
    ClassRegistry registry_;
    ScriptContext* context_ = nullptr;
};

// Returns an empty pointer when the ProgID is unknown or creation fails, so callers test the
// pointer. Asking for in-process servers only keeps calls into another process out of the rates.
ComPtr<IDispatch> Create(const wchar_t* progId) {
    CLSID clsid{};
    ComPtr<IDispatch> object;
    if (SUCCEEDED(CLSIDFromProgID(progId, &clsid))) {
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.putVoid());
    }
    return object;
}

DISPID IdOf(IDispatch* object, const wchar_t* name) {
    LPOLESTR names = const_cast<LPOLESTR>(name);
    // A failed lookup is not reported here: it leaves an id that names no member, and the Invoke
    // that uses it fails instead.
    DISPID id = DISPID_UNKNOWN;
    object->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_SYSTEM_DEFAULT, &id);
    return id;
}

// `count` calls of object.name(arguments) (arguments in script order), the id cached or asked
// for every call.
bool InvokeLoop(IDispatch* object, const wchar_t* name, std::vector<VARIANT> reversed, int count, bool cached) {
    // DISPPARAMS wants the last argument first: AddInts(7, 1) comes in as {7, 1} and goes out as
    // {1, 7}. The vector is the function's own copy, but a BSTR inside it still belongs to the
    // caller.
    std::reverse(reversed.begin(), reversed.end());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    DISPID id = IdOf(object, name);
    for (int i = 0; i < count; ++i) {
        if (!cached) id = IdOf(object, name);
        VARIANT result;
        VariantInit(&result);
        // A property with parameters (Dictionary's Item) answers either kind.
        if (FAILED(object->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &params,
                                  &result, nullptr, nullptr))) {
            return false;
        }
        // A result may own a string or an object, so it is released on every pass; that cost is
        // part of the measured call.
        VariantClear(&result);
    }
    return true;
}

// Every element of a collection's _NewEnum, one Next(1) each.
bool RawWalk(IDispatch* collection, int expected) {
    framework::Variant enumerator;
    DISPPARAMS none{};
    if (FAILED(collection->Invoke(DISPID_NEWENUM, IID_NULL, LOCALE_SYSTEM_DEFAULT,
                                  DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none, enumerator.put(), nullptr,
                                  nullptr))) {
        return false;
    }
    const VARIANT& v = enumerator.get();
    // Both types carry an interface pointer in the same union slot, and IDispatch derives from
    // IUnknown, so punkVal can be read for either.
    if (v.vt != VT_UNKNOWN && v.vt != VT_DISPATCH) return false;
    ComPtr<IEnumVARIANT> items;
    v.punkVal->QueryInterface(IID_IEnumVARIANT, items.putVoid());
    if (!items) return false;
    int seen = 0;
    for (;;) {
        VARIANT element;
        VariantInit(&element);
        ULONG fetched = 0;
        if (items->Next(1, &element, &fetched) != S_OK || fetched != 1) break;
        VariantClear(&element);
        ++seen;
    }
    // The loop ends the same way at the end of the collection and on an error in Next. The count
    // tells them apart: 9,999 elements of 10,000 make the run fail.
    return seen == expected;
}

// Makes a script string literal. Without the doubling, C:\new would be read with a line break in
// it. Only backslashes are escaped, so the text must hold no double quotes or line breaks.
std::string Quoted(const std::string& path) {
    std::string quoted = "\"";
    for (char ch : path) quoted += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
    return quoted + "\"";
}

void CallRates(Lumox& lumox) {
    const std::string n = std::to_string(kCalls);
    struct Loop {
        const char* title;
        const char* progId;
        const wchar_t* wideProgId;
        const char* call;  // on `o`, with `i` the loop counter, its value kept in `x`
        const wchar_t* member;
        bool withCounter;  // t.AddInts(i, 1) against d.Item("k")
    };
    // The calls use single quotes because the JScript variant passes the whole program through
    // Quoted, which wraps it in double quotes.
    const Loop loops[] = {
        {"d.Item(\"k\") on Scripting.Dictionary", "Scripting.Dictionary", L"Scripting.Dictionary", "x = o.Item('k')",
         L"Item", false},
        {"t.AddInts(i, 1) on the test server", "LxTest.Server", L"LxTest.Server", "x = o.AddInts(i, 1)", L"AddInts", true},
    };
    for (const Loop& loop : loops) {
        std::printf("%s, %d calls:\n", loop.title, kCalls);
        // Runs once, outside the timing. The dictionary needs its 'k' entry before the loop reads
        // it.
        const std::string setUp = std::string("var o = new ActiveXObject('") + loop.progId + "');" +
                                  (loop.withCounter ? "" : " o.Add('k', 1);");
        // Wine's JScript calls a member whose value is dropped as a method only, which a
        // property with parameters (Item) refuses: the value is kept in both languages.
        const std::string body = std::string("var x; var i = 0; for (; i < ") + n + "; i++) " + loop.call + ";";
        if (!lumox.run(setUp)) continue;
        // The body sets i back to 0, so each of the three runs does all the calls; the closing
        // comparison proves that the loop got to its end.
        const double mine = Best([&] { return lumox.runToTrue(body + " i == " + n + ";"); });
        const double mineRate = mine > 0 ? kCalls / mine / 1e6 : 0;
        Row("Lumox", mine, kCalls, 0);

        // JScript creates its own object and defines loop() here, before the clock starts. Its x
        // and i are locals of that function, while the Lumox loop runs as top-level text.
        if (!lumox.runToTrue("var js = new ScriptHost(); js.open('JScript') && js.runScript(" +
                             Quoted(setUp + " function loop() { " + body + " return true; }") + ");")) {
            std::printf("  JScript did not run the loop\n");
        }
        // Each timed run crosses from Lumox into JScript once; the 200,000 calls then happen
        // inside JScript.
        Row("Wine's JScript through ScriptHost",
            Best([&] { return lumox.runToTrue("js.getScriptObject().loop() == true;"); }), kCalls, mineRate);

        const ComPtr<IDispatch> object = Create(loop.wideProgId);
        if (!object) {
            std::printf("  cannot create %s\n", loop.progId);
            continue;
        }
        VARIANT key;
        key.vt = VT_BSTR;
        // One string serves every loop below. Copies of the VARIANT share it and InvokeLoop never
        // frees it, so it is freed once, after the last row.
        key.bstrVal = SysAllocString(L"k");
        // Gives this separate dictionary the same 'k' = 1 entry that the scripts added to theirs.
        if (!loop.withCounter) {
            VARIANT one;
            one.vt = VT_I4;
            one.lVal = 1;
            InvokeLoop(object.get(), L"Add", {key, one}, 1, true);
        }
        VARIANT first, second;
        first.vt = second.vt = VT_I4;
        // The first argument stays 7 here, where the scripts pass their loop counter.
        first.lVal = 7;
        second.lVal = 1;
        const auto arguments = [&] {
            return loop.withCounter ? std::vector<VARIANT>{first, second} : std::vector<VARIANT>{key};
        };
        Row("C++ Invoke, member id cached",
            Best([&] { return InvokeLoop(object.get(), loop.member, arguments(), kCalls, true); }), kCalls, mineRate);
        Row("C++ Invoke, GetIDsOfNames every call",
            Best([&] { return InvokeLoop(object.get(), loop.member, arguments(), kCalls, false); }), kCalls, mineRate);
        SysFreeString(key.bstrVal);
    }
}

void EnumeratorRates(Lumox& lumox) {
    std::printf("Enumerator over a Dictionary of %d keys:\n", kKeys);
    const std::string keys = std::to_string(kKeys);
    // Filling the dictionary is not timed. If it fails, the error is printed and the count check
    // in the walk fails the row.
    lumox.run("var big = new ActiveXObject('Scripting.Dictionary'); for (var i = 0; i < " + keys +
              "; i++) big.Add('key' + i, i);");
    // Each run makes a new Enumerator and resets the count, so the three runs do not depend on
    // each other.
    const std::string walk = "var e = new Enumerator(big); var seen = 0; while (!e.atEnd()) { e.item(); e.moveNext(); seen++; }";
    const double mine = Best([&] { return lumox.runToTrue(walk + " seen == " + keys + ";"); });
    Row("Lumox Enumerator", mine, kKeys, 0);
    const ComPtr<IDispatch> big = Create(L"Scripting.Dictionary");
    for (int i = 0; big && i < kKeys; ++i) {
        VARIANT key, value;
        key.vt = VT_BSTR;
        key.bstrVal = SysAllocString((L"key" + std::to_wstring(i)).c_str());
        value.vt = VT_I4;
        value.lVal = i;
        InvokeLoop(big.get(), L"Add", {key, value}, 1, true);
        // Under Automation rules a callee copies the arguments it wants to keep, so the key can be
        // freed as soon as Add returns.
        SysFreeString(key.bstrVal);
    }
    Row("raw IEnumVARIANT::Next(1) loop", big ? Best([&] { return RawWalk(big.get(), kKeys); }) : -1, kKeys,
        mine > 0 ? kKeys / mine / 1e6 : 0);
}

void WrappingRates(Lumox& lumox) {
    std::printf("Enumerator over the Files of a folder of %d files (each element an object):\n", kFiles);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench-com-files";
    // Files left by an interrupted run could push the count past 1,000 and fail both walks.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (int i = 0; i < kFiles; ++i) {
        std::string name = "f";
        name += std::to_string(i);
        name += ".txt";
        // The temporary stream closes at the end of the statement, so each file is complete before
        // the folder is listed.
        std::ofstream(folder / name) << i;
    }
    lumox.run("var fso = new ActiveXObject('Scripting.FileSystemObject'); var files = fso.GetFolder(" +
              Quoted(folder.string()) + ").Files;");
    const std::string walk =
        "var e = new Enumerator(files); var names = 0; while (!e.atEnd()) { e.item(); e.moveNext(); names++; }";
    const double mine = Best([&] { return lumox.runToTrue(walk + " names == " + std::to_string(kFiles) + ";"); });
    Row("Lumox Enumerator (wrapping each File)", mine, kFiles, 0);
    const ComPtr<IDispatch> fso = Create(L"Scripting.FileSystemObject");
    ComPtr<IDispatch> files;
    if (fso) {
        const std::wstring path = folder.wstring();
        VARIANT name;
        name.vt = VT_BSTR;
        name.bstrVal = SysAllocString(path.c_str());
        DISPPARAMS one{&name, nullptr, 1, 0};
        framework::Variant folderObject;
        DISPPARAMS none{};
        framework::Variant filesObject;
        // The steps depend on each other: GetFolder must succeed and return an object before
        // pdispVal is read to ask for Files. If any step fails, `files` stays empty and the row
        // prints "failed".
        if (SUCCEEDED(fso->Invoke(IdOf(fso.get(), L"GetFolder"), IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD,
                                  &one, folderObject.put(), nullptr, nullptr)) &&
            folderObject.type() == VT_DISPATCH &&
            SUCCEEDED(folderObject.get().pdispVal->Invoke(IdOf(folderObject.get().pdispVal, L"Files"), IID_NULL,
                                                          LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &none,
                                                          filesObject.put(), nullptr, nullptr)) &&
            filesObject.type() == VT_DISPATCH) {
            files = ComPtr<IDispatch>(filesObject.get().pdispVal);
        }
        SysFreeString(name.bstrVal);
    }
    Row("raw IEnumVARIANT::Next(1) loop", files ? Best([&] { return RawWalk(files.get(), kFiles); }) : -1, kFiles,
        mine > 0 ? kFiles / mine / 1e6 : 0);
    lumox.run("files = undefined; fso = undefined;");
    // With an error code, remove_all does not throw, so a folder that cannot be deleted does not
    // end the benchmark; the next run clears it first.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace

int main() {
    // Declared first and destroyed last: the functions below create COM objects without starting
    // COM themselves, and release them before this context goes.
    Lumox lumox;
    if (!lumox.ok()) {
        std::printf("no script context\n");
        return 1;
    }
    // The ActiveXObject class started COM for this thread when the context registered it.
    CallRates(lumox);
    EnumeratorRates(lumox);
    WrappingRates(lumox);
    return 0;
}
