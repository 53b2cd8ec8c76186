// MCI: a player driven by properties and a `command` property, with raw command strings and the
// packed-time helpers on the class object too. No member raises a script error: MCI failures show
// through `error`, `errorMsg`, status answers of 0 and the reply text of sendCmdString.
#include "hostlib/media/mci_class.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/context/engine_calls.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/heap/heap.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "framework/flash/shockwave_flash.h"
#include "hostlib/media/mci_player.h"
#include "hostlib/media/mci_time.h"
#include "hostlib/media/playback_window.h"
#include "hostlib/player/player_host.h"

#include <array>
#include <cstring>

namespace lumox {
namespace {

using media::MciPlayer;

// What the class keeps: the counter of the aliases "open" makes, for the whole run.
struct MciClassState {
    int aliasCounter = 0;
};

MciClassState& State(NativeClass* cls) { return *static_cast<MciClassState*>(ClassState(cls)); }
void ReleaseState(void* state) { delete static_cast<MciClassState*>(state); }

MciPlayer& Player(PropertyCall& c) { return c.self<MciPlayer>(); }

// --- methods ---

void SendCmdString(MethodCall& c) {
    const auto command = c.ansi(1);
    if (!command) return;
    std::array<char, 4096> reply{};
    const MCIERROR code = mciSendStringA(command->c_str(), reply.data(), reply.size(), nullptr);
    if (code != 0) {
        reply.fill(0);
        mciGetErrorStringA(code, reply.data(), reply.size());
    }
    reply.back() = 0;
    c.result = StringFromAnsi(c.engine, reply.data());
}

void GetDevices(MethodCall& c) {
    ArrayRecord* names = NewArray(c.engine);
    c.result = Value::Array(names);
    DWORD count = 0;
    MCI_SYSINFO_PARMSA quantity{};
    quantity.lpstrReturn = reinterpret_cast<LPSTR>(&count);
    quantity.dwRetSize = sizeof count;
    if (mciSendCommandA(MCI_ALL_DEVICE_ID, MCI_SYSINFO, MCI_SYSINFO_QUANTITY, reinterpret_cast<DWORD_PTR>(&quantity)) != 0) {
        return;
    }
    for (DWORD i = 1; i <= count; ++i) {
        std::array<char, 512> name{};
        MCI_SYSINFO_PARMSA params{};
        params.lpstrReturn = name.data();
        params.dwRetSize = name.size();
        params.dwNumber = i;
        if (mciSendCommandA(MCI_ALL_DEVICE_ID, MCI_SYSINFO, MCI_SYSINFO_NAME, reinterpret_cast<DWORD_PTR>(&params)) != 0) {
            name.fill(0);
        }
        name.back() = 0;
        ArrayPut(c.engine, names, i - 1, StringFromAnsi(c.engine, name.data()));
    }
}

template <int Index>
void Field(MethodCall& c) {
    if (const auto packed = c.integer(1)) c.result = Value::Integer(media::PackedField(*packed, Index));
}

void MakeThree(MethodCall& c) {
    const auto a = c.integer(1), b = c.integer(2), d = c.integer(3);
    if (a && b && d) c.result = Value::Integer(media::PackThree(*a, *b, *d));
}

void MakeFour(MethodCall& c) {
    const auto a = c.integer(1), b = c.integer(2), d = c.integer(3), e = c.integer(4);
    if (a && b && d && e) c.result = Value::Integer(media::PackFour(*a, *b, *d, *e));
}

// --- properties ---

template <DWORD Item>
void Capability(PropertyCall& c) { c.cell = Value::Boolean(Player(c).capability(Item)); }

template <DWORD Item, DWORD Flags = 0>
void Status(PropertyCall& c) { c.cell = Value::Integer(Player(c).status(Item, Flags)); }

template <DWORD Item>
void TrackStatus(PropertyCall& c) {
    MciPlayer& player = Player(c);
    c.cell = Value::Integer(player.status(Item, MCI_TRACK, static_cast<DWORD>(player.track)));
}

void SetTimeFormat(PropertyCall& c) {
    if (c.cell.tag == TAG_INTEGER) Player(c).setTimeFormat(static_cast<DWORD>(c.cell.as.integer));
}

void SetCommand(PropertyCall& c) {
    if (c.cell.tag != TAG_STRING) return;
    const std::string command = StringToAnsi(c.cell);
    int& counter = State(c.cls).aliasCounter;
    Player(c).whileBusy([&] { Player(c).perform(command, counter); });
}

void DeviceId(PropertyCall& c) { c.cell = Value::Integer(Player(c).device); }
void Error(PropertyCall& c) { c.cell = Value::Boolean(Player(c).lastError != 0); }

void ErrorMessage(PropertyCall& c) {
    std::array<char, 128> text{};
    if (!mciGetErrorStringA(Player(c).lastError, text.data(), text.size())) text.fill(0);
    text.back() = 0;
    c.cell = StringFromAnsi(c.engine, text.data());
}

// The texts: null when absent; a store keeps the value as a string, up to its first NUL (what
// MCI is given).
template <std::optional<std::string> MciPlayer::*Text>
void GetText(PropertyCall& c) {
    const std::optional<std::string>& text = Player(c).*Text;
    c.cell = text ? StringFromAnsi(c.engine, *text) : Value::Null();
}
template <std::optional<std::string> MciPlayer::*Text>
void SetText(PropertyCall& c) {
    MciPlayer& player = Player(c);
    std::string text;
    // Converting an object runs its toString, which may end the player.
    if (!player.whileBusy([&] { text = StringToAnsi(ToString(c.engine, c.cell)); })) return;
    player.*Text = std::string(text.c_str());
}

template <std::int32_t MciPlayer::*Number>
void GetNumber(PropertyCall& c) { c.cell = Value::Integer(Player(c).*Number); }
template <std::int32_t MciPlayer::*Number>
void SetInteger(PropertyCall& c) {
    if (c.cell.tag == TAG_INTEGER) Player(c).*Number = static_cast<std::int32_t>(c.cell.as.integer);
}
template <std::int32_t MciPlayer::*Number>
void SetTruncated(PropertyCall& c) {
    if (c.cell.tag == TAG_INTEGER) Player(c).*Number = static_cast<std::int32_t>(c.cell.as.integer);
    else if (c.cell.tag == TAG_DOUBLE) Player(c).*Number = static_cast<std::int32_t>(TruncateToInt64(c.cell.as.real));
}

template <bool MciPlayer::*Flag>
void GetFlag(PropertyCall& c) { c.cell = Value::Boolean(Player(c).*Flag); }
template <bool MciPlayer::*Flag>
void SetFlag(PropertyCall& c) {
    if (c.cell.tag == TAG_BOOLEAN) Player(c).*Flag = c.cell.as.boolean != 0;
    else if (c.cell.tag == TAG_INTEGER) Player(c).*Flag = c.cell.as.integer != 0;
}

void SetChannel(PropertyCall& c) {
    MciPlayer& player = Player(c);
    player.setChannel(c.cell.tag == TAG_INTEGER ? static_cast<std::int32_t>(c.cell.as.integer) : player.channel);
}

// The playback window as a Window object, made by the Window class as a script's `new Window`
// would; undefined where there is no such class, null without a playback window.
void PlayerWindow(PropertyCall& c) {
    HWND window = Player(c).window();
    if (window == nullptr) {
        c.cell = Value::Null();
        return;
    }
    c.cell = Value::Undefined();
    if (c.engine.globals.cells[Intern(c.engine, "Window")].tag != TAG_NATIVE) return;
    const Value cells[2] = {Value::Integer(1), Value::Integer(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(window)))};
    if (ConstructByName(c.engine, "Window", 2, cells) == 1) c.cell = c.engine.lastResult;
}

void GetOnNotify(PropertyCall& c) { c.cell = Player(c).onNotify; }
void SetOnNotify(PropertyCall& c) {
    if (c.cell.tag == TAG_FUNCTION) Player(c).onNotify = c.cell;
}

void Ignore(PropertyCall&) {}

// --- the class ---

void Construct(Engine& engine, NativeClass* cls, Value*, Value& result) {
    HWND view = nullptr;
    if (PlayerHost* host = CurrentPlayerHost()) view = host->control().handle();
    HWND window = media::CreatePlaybackWindow(view);
    auto* player = new MciPlayer(engine, window);
    media::AttachPlaybackWindow(window, player);
    WrapInstance(engine, result, cls, player);
    player->self = result;
}

void Destroy(NativeClass*, void* instance) {
    if (instance != nullptr) static_cast<MciPlayer*>(instance)->destroy();
}

void Mark(Engine& engine, NativeClass*, void* instance) { MarkValue(engine, static_cast<MciPlayer*>(instance)->onNotify); }

constexpr Receiver kBoth = Receiver::Both;

constexpr std::array kMembers{
    Method("sendCmdString", SendCmdString, kBoth),
    Method("getDevices", GetDevices, kBoth),
    Method("hmsHour", Field<0>, kBoth),
    Method("hmsMinute", Field<1>, kBoth),
    Method("hmsSecond", Field<2>, kBoth),
    Method("msfMinute", Field<0>, kBoth),
    Method("msfSecond", Field<1>, kBoth),
    Method("msfFrame", Field<2>, kBoth),
    Method("tmsfTrack", Field<0>, kBoth),
    Method("tmsfMinute", Field<1>, kBoth),
    Method("tmsfSecond", Field<2>, kBoth),
    Method("tmsfFrame", Field<3>, kBoth),
    Method("makeHMS", MakeThree, kBoth),
    Method("makeMSF", MakeThree, kBoth),
    Method("makeTMSF", MakeFour, kBoth),
    Getter("canEject", Capability<MCI_GETDEVCAPS_CAN_EJECT>),
    Getter("canPlay", Capability<MCI_GETDEVCAPS_CAN_PLAY>),
    Getter("canRecord", Capability<MCI_GETDEVCAPS_CAN_RECORD>),
    Getter("canStep", Capability<MCI_GETDEVCAPS_HAS_VIDEO>),
    Property("command", Ignore, SetCommand),
    Getter("deviceID", DeviceId),
    Property("deviceType", GetText<&MciPlayer::deviceType>, SetText<&MciPlayer::deviceType>),
    Property("fileName", GetText<&MciPlayer::fileName>, SetText<&MciPlayer::fileName>),
    Property("alias", GetText<&MciPlayer::alias>, SetText<&MciPlayer::alias>),
    Getter("error", Error),
    Getter("errorMsg", ErrorMessage),
    Property("frames", GetNumber<&MciPlayer::frames>, SetInteger<&MciPlayer::frames>),
    Property("from", GetNumber<&MciPlayer::from>, SetInteger<&MciPlayer::from>),
    Property("to", GetNumber<&MciPlayer::to>, SetInteger<&MciPlayer::to>),
    Property("track", GetNumber<&MciPlayer::track>, SetInteger<&MciPlayer::track>),
    Property("left", GetNumber<&MciPlayer::left>, SetTruncated<&MciPlayer::left>),
    Property("top", GetNumber<&MciPlayer::top>, SetTruncated<&MciPlayer::top>),
    Property("width", GetNumber<&MciPlayer::width>, SetTruncated<&MciPlayer::width>),
    Property("height", GetNumber<&MciPlayer::height>, SetTruncated<&MciPlayer::height>),
    Getter("length", Status<MCI_STATUS_LENGTH>),
    Getter("mode", Status<MCI_STATUS_MODE>),
    Getter("position", Status<MCI_STATUS_POSITION>),
    Getter("start", Status<MCI_STATUS_POSITION, MCI_STATUS_START>),
    Property("timeFormat", Status<MCI_STATUS_TIME_FORMAT>, SetTimeFormat),
    Getter("trackLength", TrackStatus<MCI_STATUS_LENGTH>),
    Getter("trackPosition", TrackStatus<MCI_STATUS_POSITION>),
    Getter("tracks", Status<MCI_STATUS_NUMBER_OF_TRACKS>),
    Property("notify", GetFlag<&MciPlayer::notify>, SetFlag<&MciPlayer::notify>),
    Property("wait", GetFlag<&MciPlayer::wait>, SetFlag<&MciPlayer::wait>),
    Property("sharable", GetFlag<&MciPlayer::sharable>, SetFlag<&MciPlayer::sharable>),
    Property("recordMode", GetFlag<&MciPlayer::recordMode>, SetFlag<&MciPlayer::recordMode>),
    Property("channel", GetNumber<&MciPlayer::channel>, SetChannel),
    Getter("playerWindow", PlayerWindow),
    Property("onNotify", GetOnNotify, SetOnNotify),
};

constexpr ClassDefinition kMci{
    .name = "MCI",
    .text = "[object MCI]",
    .members = kMembers,
    .use = ClassObjectUse::Constructor,
    .construct = Construct,
    .destroy = Destroy,
    .mark = Mark,
    .releaseState = ReleaseState,
};

} // namespace

void RegisterMciClass(Engine& engine) {
    media::RegisterPlaybackWindowClass();
    SetClassState(BindClass(engine, kMci), new MciClassState);
}

} // namespace lumox
