// The portable half of the player's start: the hook switches, the trace file, the hook run and
// the package start, against resources and a profile in memory.
#include "engine/compiler/compiler.h"
#include "engine/context/script_context.h"
#include "engine/module/code_builder.h"
#include "engine/testing/test_engine.h"
#include "hostlib/crypto/builtin_keys.h"
#include "shell/app/hook_run.h"
#include "shell/app/install_hook.h"
#include "shell/app/package_start.h"
#include "shell/app/script_engine_setup.h"
#include "shell/app/trace_file.h"
#include "shell/package/fingerprint.h"
#include "shell/package/memory_profile.h"
#include "shell/package/memory_resources.h"
#include "shell/package/sm_blob.h"
#include "shell/package/test_host.h"

#include <gtest/gtest.h>

namespace lumox::app {
namespace {

using package::Bytes;

// The whole first argument has to match, whatever its case, and the result has the fixed spelling:
// "/afterinstall" gives "AfterInstall". A longer word, a missing slash or a switch in second place
// gives nothing.
TEST(InstallHook, FirstArgumentInAnyCaseNamesTheModule) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> module;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"/AfterInstall"}, "AfterInstall"},
        {{"/afterinstall", "second", "third"}, "AfterInstall"},
        {{"/BEFOREUNINST"}, "BeforeUninst"},
        {{"movie.swf", "/AfterInstall"}, std::nullopt},
        {{"/AfterInstalled"}, std::nullopt},
        {{"AfterInstall"}, std::nullopt},
    };
    // The empty argument list is one of the cases, so the label must not read args[0]
    // unconditionally.
    for (const auto& c : cases) EXPECT_EQ(installHookModule(c.args), c.module) << (c.args.empty() ? "" : c.args[0]);
}

TEST(TraceFile, EachTextIsALineAndTheFileStartsEmpty) {
    package::ScratchFolder scratch("trace");
    const std::string path = scratch.path() + "trace.txt";
    package::writeWholeFile(path, "old content");
    {
        // The inner block closes the trace before the last read, which shows that closing adds
        // nothing to the text.
        auto trace = TraceFile::open(path);
        ASSERT_TRUE(trace);
        trace->write("first");
        trace->write("");
        // Written through at once: readable while the file is still open.
        EXPECT_EQ(package::readWholeFile(path), "first\r\n\r\n");
        trace->write("third");
    }
    EXPECT_EQ(package::readWholeFile(path), "first\r\n\r\nthird\r\n");
    // The folder in this path does not exist, and open answers with an empty pointer instead of
    // creating it.
    EXPECT_FALSE(TraceFile::open(scratch.path() + "missing" + package::kPathSeparator + "trace.txt"));
}

// Hand-built bytecode that reads a global nobody defines. The warning it causes carries the
// global's name, so the trace proves that this module ran, without needing the compiler.
Bytes moduleReading(std::string_view global) {
    CodeBuilder b;
    b.function(".main").sym(OP_GETGLOBAL, global).op(OP_END);
    return b.build();
}

// The thrown text is left uncaught in .main, so the run ends as Failed and the text can be looked
// for in the trace.
Bytes moduleThrowing() {
    CodeBuilder b;
    b.function(".main").pushString(u"hook failed").op(OP_THROW);
    return b.build();
}

TEST(HookRun, RunsThePackagedModuleWithTheTraceAttached) {
    package::MemoryResources resources;
    // The resources are stored under upper-case names while the calls below pass mixed case, so
    // these lookups also cover that difference.
    resources.add("LUMOX", "AFTERINSTALL", package::makeBlob(moduleReading("afterInstallRan")));
    resources.add("LUMOX", "BEFOREUNINST", package::makeBlob(moduleThrowing()));
    // The wrapping is valid and only the content is wrong. That gives Failed, whereas a name with
    // no resource at all gives NoModule.
    resources.add("LUMOX", "BROKEN", package::makeBlob(crypto::asBytes("not a module")));
    testing::RecordingSink sink;

    EXPECT_EQ(runInstallHook(resources, "AfterInstall", &sink), HookOutcome::Ran);
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_EQ(sink.texts[0], "Warning: using undefined variable \"afterInstallRan\"");

    // The sink keeps what earlier runs wrote; without clearing it, the count of one below would
    // include the first warning.
    sink.texts.clear();
    EXPECT_EQ(runInstallHook(resources, "BeforeUninst", &sink), HookOutcome::Failed);
    ASSERT_EQ(sink.texts.size(), 1u);
    // What stopped it, from the engine's error buffer.
    EXPECT_NE(sink.texts[0].find("hook failed"), std::string::npos) << sink.texts[0];

    EXPECT_EQ(runInstallHook(resources, "Broken", &sink), HookOutcome::Failed);
    EXPECT_EQ(runInstallHook(resources, "Missing", &sink), HookOutcome::NoModule);
    // The trace is optional: a null sink leaves the outcome unchanged.
    EXPECT_EQ(runInstallHook(resources, "AfterInstall", nullptr), HookOutcome::Ran);
}

TEST(HookRun, ScriptsHaveTheBuiltInsAndTheCompiler) {
    setUpScriptEngine();
    // The arguments of trace are joined into one text, so 'hook' and 1 + 1 arrive as "hook2". The
    // eval string is compiled only while the hook runs, so "evaluated" needs the compiler inside
    // the hook's context.
    const compiler::CompileOutput compiled = compiler::Compile(
        "trace('hook', 1 + 1); eval(\"trace('evaluated')\");", "hook.lxs", CompileFlags(ContextOptions{}));
    ASSERT_TRUE(compiled.ok) << compiled.messages;
    package::MemoryResources resources;
    resources.add("LUMOX", "AFTERINSTALL", package::makeBlob(compiled.module));
    testing::RecordingSink sink;
    EXPECT_EQ(runInstallHook(resources, "AfterInstall", &sink), HookOutcome::Ran);
    EXPECT_EQ(sink.texts, (std::vector<std::string>{"hook2", "evaluated"}));
}

// A package in memory: identifier, settings, fingerprint, movie list and masks.
class PackageStart : public ::testing::Test {
protected:
    PackageStart() {
        packaged_.caption = "Packaged";
        setIdentifier("LumoxAppTest/Profile");
        // The same bytes go into the fingerprint in "CS" and the blob in "ST", so the two always
        // belong together. A test that changes one has to change the other.
        const Bytes settings = package::serializeSettings(packaged_);
        const package::Fingerprint print = package::fingerprintOf(settings);
        resources_.add("KAVREL", "CS", Bytes(print.begin(), print.end()));
        resources_.add("KAVREL", "ST", package::makeBlob(settings));
        package::MovieListRecord movies;
        movies.mainMovie = "movies/main.swf";
        movies.packageKey = "key";
        // Serialized with the list key that startPackage parses with; another key here would not
        // match it.
        resources_.add("KAVREL", "ML", package::makeBlob(*package::serializeMovieList(movies, crypto::builtinListKey())));
        resources_.add("KAVREL", "RG", package::makeBlob(package::serializeWindowMasks({{"round", Bytes{'m', 'a', 's', 'k'}}})));
    }

    // Tests call this again after the constructor and count on the new "ID" taking the place of
    // the old one.
    void setIdentifier(const std::string& text) {
        resources_.add("KAVREL", "ID", package::makeIdentifier(text, {}, crypto::builtinDataKey()));
    }

    StartResult start() {
        // startPackage owns the store it is given and destroys it on return. Each start therefore
        // gets a fresh view, while profile_ stays behind for the test to inspect.
        return startPackage(resources_, package::testHost(), [this](const std::string& key, const std::string& profile) {
            opened_ = key + "|" + profile;
            return std::make_unique<ProfileView>(profile_);
        }, "Title", [this](const std::string& message) { reports_.push_back(message); });
    }

    // Hands out the test's one profile.
    struct ProfileView : package::ProfileStore {
        // Keeps only a reference, so a view must not outlive the fixture.
        explicit ProfileView(package::MemoryProfile& p) : profile(p) {}
        std::optional<Bytes> readBinary(std::string_view s, std::string_view v) override { return profile.readBinary(s, v); }
        bool writeBinary(std::string_view s, std::string_view v, package::ByteSpan d) override { return profile.writeBinary(s, v, d); }
        package::MemoryProfile& profile;
    };

    package::SettingsRecord packaged_;
    package::MemoryResources resources_;
    package::MemoryProfile profile_;
    // The key and profile name of the last opening, joined by '|'; empty until a start opens a
    // profile.
    std::string opened_;
    std::vector<std::string> reports_;
};

TEST_F(PackageStart, ReadsEverythingAndTheTemporaryFolderLivesWithTheRun) {
    // Copied out of the run so that the path is still known after the inner block has destroyed
    // the run and its folder.
    std::string folder;
    {
        StartResult started = start();
        ASSERT_EQ(started.failure, StartFailure::None);
        ASSERT_TRUE(started.run);
        const PlayerRun& run = *started.run;
        EXPECT_EQ(opened_, "LumoxAppTest|Profile");
        EXPECT_EQ(run.settings.caption, "Packaged");
        // The profile starts out empty, so the start used the packaged settings and also saved
        // them as the options.
        EXPECT_EQ(profile_.readBinary("Settings", "Options"), package::serializeSettings(packaged_));
        EXPECT_EQ(run.movieList.mainMovie, "movies/main.swf");
        EXPECT_EQ(run.movieList.packageKey, "key");
        ASSERT_TRUE(run.temporaryFolder);
        folder = run.temporaryFolder->path();
        // The path already ends with a separator, so the file name is simply appended. The mask
        // named "round" becomes round.msk.
        EXPECT_EQ(package::readWholeFile(folder + "round.msk"), "mask");
        ASSERT_EQ(run.masks.size(), 1u);
        EXPECT_TRUE(reports_.empty());
    }
    EXPECT_FALSE(package::testHost().directoryExists(folder));
}

TEST_F(PackageStart, WithoutASlashTheTitleIsTheProfile) {
    // With no slash the whole text is the registry key, and the "Title" passed by start() fills in
    // as the profile name.
    setIdentifier("LumoxAppTestOnly");
    ASSERT_TRUE(start().run);
    EXPECT_EQ(opened_, "LumoxAppTestOnly|Title");
}

TEST_F(PackageStart, AMissingOrForgedIdentifierStopsBeforeAnythingElse) {
    Bytes forged = package::makeIdentifier("LumoxAppTest/Profile", {}, crypto::builtinDataKey());
    // Flipping one bit keeps the length, so only the authentication check can turn this identifier
    // down.
    forged[0] ^= 1;
    // Three cases: no identifier, the altered one, and 32 zero bytes. Each pass builds its own
    // resources, so the fixture's valid "ID" can't slip in.
    for (const std::optional<Bytes>& id : {std::optional<Bytes>(), std::optional<Bytes>(forged), std::optional<Bytes>(Bytes(32, 0))}) {
        package::MemoryResources resources;
        if (id) resources.add("KAVREL", "ID", *id);
        const StartResult started = startPackage(resources, package::testHost(), [](const std::string&, const std::string&) {
            // ADD_FAILURE records the error without leaving the lambda, so a store still has to be
            // returned.
            ADD_FAILURE() << "the profile must not be opened";
            return std::make_unique<package::MemoryProfile>();
        }, "Title", nullptr);
        EXPECT_EQ(started.failure, StartFailure::InvalidIdentifier);
        EXPECT_FALSE(started.run);
    }
}

TEST_F(PackageStart, ADamagedBlobIsReportedAndTheStartGoesOn) {
    Bytes bad = package::makeBlob(crypto::asBytes("movie list"));
    // The content is no movie list either, but the header is checked first, so the header message
    // is the only report.
    bad[2] = 2;  // version 2
    resources_.add("KAVREL", "ML", bad);
    const StartResult started = start();
    ASSERT_TRUE(started.run);
    // The empty name also shows that the fixture's good list, with "movies/main.swf", was replaced
    // and not used as a fallback.
    EXPECT_EQ(started.run->movieList.mainMovie, "");
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0], "Bad compressed data header");
}

} // namespace
} // namespace lumox::app
