// The movie-script bridge: the one script context of the player, the fscommand and FlashCall
// handlers, the object references handed to the movie, movie functions callable from scripts,
// and calls from other programs. Portable: everything that touches windows goes through the
// BridgeHost.
//
// Every entry counts as a script call in progress (callDepth) while it runs. A `Lumox_Quit` that
// arrives while an outer call is still running (the movie answering a script's call, say) only
// marks the context for destruction; it is destroyed when the outermost call returns, so no
// interpreter frame ever runs on a destroyed engine.
#pragma once

#include "engine/value/value.h"
#include "shell/bridge/bridge_host.h"
#include "shell/bridge/reference_table.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumox {
struct ScriptContext;
struct NativeClass;
} // namespace lumox

namespace lumox::bridge {

class Bridge {
public:
    explicit Bridge(BridgeHost& host) : host_(host) {}
    ~Bridge();
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    // The FSCommand handler (and the shell's own commands).
    void dispatchCommand(std::u16string_view command, std::u16string_view argument);
    // The FlashCall handler: the XML answer for SetReturnValue.
    std::u16string handleFlashCall(std::u16string_view request);
    // A call from another program: the global function with text arguments; the engine's last
    // result as text, or none when there is no context.
    std::optional<std::string> callFromProgram(const std::string& function, const std::vector<std::string>& arguments);

    // The movie function `name` with the arguments; undefined when the control is older than
    // version 8 or the call or its reply fails.
    Value callMovieFunction(std::u16string_view name, const Value* arguments, std::uint32_t count);
    // Defines the global `name` as a callable that calls the movie function `name`.
    void registerMovieFunction(std::u16string_view name);

    // Runs the packaged module (Lumox_Run) when there is one; its last result when that is a text.
    std::optional<std::string> runForText(std::u16string_view module);
    // The next module queued by Lumox_AsynRun, removed from the queue.
    std::optional<std::u16string> takeQueuedModule();
    bool hasQueuedModules() const { return !asyncQueue_.empty(); }

    int callDepth() const { return callDepth_; }
    ScriptContext* context() const { return context_; }
    ReferenceTable* references() const { return references_.get(); }

    // Counts a script call in progress for its lifetime; the last one to end carries out a
    // deferred Lumox_Quit.
    class CallScope {
    public:
        explicit CallScope(Bridge& bridge) : bridge_(bridge) { ++bridge_.callDepth_; }
        ~CallScope();
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        Bridge& bridge_;
    };

private:
    bool ensureContext();
    void quitContext();
    void destroyContext();
    void traceError();

    void runModule(std::u16string_view name);
    void runText(std::u16string_view text);
    void runFile(std::u16string_view path);
    void callGlobal(std::u16string_view name, std::u16string_view argument);

    // One FlashCall dispatch; false when the call did nothing or failed.
    bool flashCall(const std::u16string& name, std::vector<Value>& arguments, Value& result);
    std::optional<Value> resolveTarget(const Value& target) const;
    bool setEventHandler(const Value& target, std::u16string_view event, std::u16string_view function);
    void replaceReferences(std::vector<Value>& arguments) const;

    BridgeHost& host_;
    ScriptContext* context_ = nullptr;
    std::unique_ptr<ReferenceTable> references_;
    NativeClass* movieFunctionClass_ = nullptr;
    int callDepth_ = 0;
    bool quitPending_ = false;
    std::deque<std::u16string> asyncQueue_;
};

} // namespace lumox::bridge
