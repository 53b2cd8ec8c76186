// Folder and File on real files under Wine: each result is compared with the Win32 calls the
// test makes itself. Everything happens inside the test's own working folder.
#include "hostlib/files/file_classes.h"

#include "engine/arrays/array_record.h"
#include "framework/tests/handle_counts.h"
#include "hostlib/testing/host_class_test.h"

#include <windows.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace lumox {
namespace {

// Drives the script classes the way a script would: a test keeps an object in a global, reads,
// sets or calls its members, and compares the result with what direct Win32 calls report for the
// same path. Helpers turn script values into C++ ones and give a marker for a wrong type, so a
// mismatch fails the compare. Paths made read-only and links are noted in two lists; the teardown
// undoes those first, then leaves the working folder, then runs the base clean-up.
class FolderClassTest : public testing::HostClassTest {
protected:
    void SetUp() override {
        RegisterFileClasses(registry);
        HostClassTest::SetUp();
    }
    void TearDown() override {
        // Read-only and linked entries would stop the fixture's own clean-up.
        for (const std::string& path : madeReadOnly) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        // The clean-up would follow a link into the tree it points at.
        for (const std::string& link : links) {
            const std::string unixName = UnixName(link);
            if (unixName.empty() || !StartUnix("/bin/rm -f \"" + unixName + "\"")) continue;
            // The rm process runs on its own, so the link is polled until it is gone, for at most
            // 200 * 50 ms = 10 seconds.
            for (int wait = 0; wait < 200 && GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES; ++wait) Sleep(50);
        }
        // Windows does not remove a directory that is a process's current one, and a test may have
        // changed into the working folder, so this comes before the base clean-up.
        SetCurrentDirectoryA(startFolder.c_str());
        HostClassTest::TearDown();
    }

    // A Folder object on `path`, kept in the global `name`.
    Value& Make(std::string_view name, const std::string& path) {
        // Constructing on a path that does not exist makes a directory there. Many tests rely on
        // this and write into the folder straight after Make.
        Global(name) = Construct("Folder", {Str(path)});
        return Global(name);
    }
    static void WriteFile(const std::string& path, std::string_view bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string Path(std::string_view global) { return Text(Get(Global(global), "path")); }
    // A value of another tag becomes -999, which no test expects, instead of a read of the wrong
    // union member.
    static std::int64_t Integer(const Value& v) { return v.tag == TAG_INTEGER ? v.as.integer : -999; }

    // Gives full paths in the order the system finds them, unsorted, because the listings under
    // test must keep that order. A folder that cannot be searched gives an empty list, so a size
    // of 0 alone does not prove that the folder exists.
    static std::vector<std::string> FindFirstOrder(const std::string& folder, bool directories) {
        std::vector<std::string> paths;
        WIN32_FIND_DATAA found;
        const HANDLE search = FindFirstFileA((folder + "\\*.*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return paths;
        do {
            const std::string name = found.cFileName;
            const bool isDirectory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            if (name != "." && name != ".." && isDirectory == directories) paths.push_back(folder + "\\" + name);
        } while (FindNextFileA(search, &found));
        FindClose(search);
        return paths;
    }
    std::vector<std::string> Strings(const Value& array) {
        std::vector<std::string> texts;
        // The placeholder keeps a wrong type from passing as an empty listing where a test expects
        // size 0.
        if (array.tag != TAG_ARRAY) return {"<not an array>"};
        for (std::uint64_t i = 0; i < array.as.array->length; ++i) {
            Value element;
            ArrayGet(array.as.array, i, element);
            texts.push_back(Text(element));
        }
        return texts;
    }
    // The index picks the time: 0 for creation, 1 for last access, 2 for last write. If the file
    // cannot be opened the times stay zero and the result is 0.
    static std::uint64_t FileTimeOf(const std::string& path, int which) {
        const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        FILETIME times[3]{};
        GetFileTime(file, &times[0], &times[1], &times[2]);
        CloseHandle(file);
        return (std::uint64_t(times[which].dwHighDateTime) << 32) | times[which].dwLowDateTime;
    }
    // Starts a Linux program through its Unix path. Wine gives no handle that follows a Unix
    // process, so callers wait for its effect.
    static bool StartUnix(std::string commandLine) {
        // CreateProcessA takes a writable command line, which is why the string comes in by value.
        // True means only that the program was started, not that it has finished or succeeded.
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process)) {
            return false;
        }
        // Both handles belong to the caller after a successful start and would stay open until the
        // test process ends.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return true;
    }
    static std::string UnixName(const std::string& path) {
        using UnixFileName = char*(CDECL*)(LPCWSTR);
        // The export exists only in Wine's kernel32, so it is looked up at run time. Without it
        // the name is empty, which the callers treat as a failure.
        const auto convert = reinterpret_cast<UnixFileName>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
        if (convert == nullptr) return {};
        // Widens byte by byte, which is right for ASCII paths such as the names used in these
        // tests.
        const std::wstring wide(path.begin(), path.end());
        // The returned text is allocated on the process heap and belongs to the caller, so it is
        // copied and then freed with HeapFree.
        char* unix = convert(wide.c_str());
        if (unix == nullptr) return {};
        std::string name = unix;
        ::HeapFree(GetProcessHeap(), 0, unix);
        return name;
    }
    // A Unix symlink at `link` pointing at `target` (both Windows paths).
    bool Symlink(const std::string& target, const std::string& link) {
        const std::string from = UnixName(target), to = UnixName(link);
        // Noted before the link is made, so that the teardown also removes one that appears after
        // the wait has given up. For a link that never appears, rm -f does nothing and the wait
        // there ends at once.
        links.push_back(link);
        if (from.empty() || to.empty() || !StartUnix("/bin/ln -s \"" + from + "\" \"" + to + "\"")) return false;
        for (int wait = 0; wait < 200; ++wait) {
            if (GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
            Sleep(50);
        }
        return false;
    }

    std::vector<std::string> madeReadOnly;
    std::vector<std::string> links;
    // Taken when the fixture is constructed, before a test body can change the current directory.
    std::string startFolder = std::filesystem::current_path().string();
};

TEST_F(FolderClassTest, NormalisesToTheNamesOnDisk) {
    ASSERT_TRUE(CreateDirectoryA(PathOf("Mixed Case Dir").c_str(), nullptr));
    const std::string onDisk = PathOf("Mixed Case Dir\\A Long File Name.txt");
    WriteFile(onDisk, "12345");
    // Differs from the name on disk in letter case and in the last separator, so the path read
    // back can only match if it was looked up on disk.
    std::string given = PathOf("mixed case dir/a long file name.TXT");
    Make("file", given);
    EXPECT_EQ(Path("file"), onDisk);
    EXPECT_EQ(Text(Get(Global("file"), "name")), "A Long File Name.txt");
    EXPECT_EQ(Text(Get(Global("file"), "parentPath")), PathOf("Mixed Case Dir"));
    EXPECT_EQ(Text(Get(Global("file"), "drive")), onDisk.substr(0, 2));
    EXPECT_EQ(Integer(Get(Global("file"), "type")), 0);
    EXPECT_EQ(Integer(Get(Global("file"), "size")), 5);

    char shortPath[MAX_PATH];
    // On success the length excludes the terminating NUL, so it can be used directly as the
    // string's size.
    const DWORD length = GetShortPathNameA(onDisk.c_str(), shortPath, MAX_PATH);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(Text(Get(Global("file"), "shortPath")), std::string(shortPath, length));
    const std::string shortText(shortPath, length);
    EXPECT_EQ(Text(Get(Global("file"), "shortName")), shortText.substr(shortText.rfind('\\') + 1));

    // The folder members belong to folders: on a file object they are the object's own properties.
    Make("folder", PathOf("MIXED case DIR"));
    EXPECT_EQ(Path("folder"), PathOf("Mixed Case Dir"));
    EXPECT_EQ(Get(Global("folder"), "isRootFolder").tag, TAG_BOOLEAN);
    // On a folder this name is a computed boolean; on a file the write must simply be stored and
    // read back as 7.
    Set(Global("file"), "isRootFolder", Value::Integer(7));
    EXPECT_EQ(Integer(Get(Global("file"), "isRootFolder")), 7);
    EXPECT_EQ(Get(Global("file"), "subFolders").tag, TAG_UNDEFINED);
}

TEST_F(FolderClassTest, DatesReadBackToTheMillisecond) {
    const std::string path = PathOf("dated.txt");
    WriteFile(path, "x");
    Make("file", path);
    // The value is -31536004321. The odd 321 ms show whether a negative time keeps its
    // milliseconds.
    Global("date") = Construct("Date", {Value::Integer(-86400000 * 365LL - 4321)});  // 1969, before 1970
    struct Case {
        const char* what;
        Value value;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"an integer", Value::Integer(1700000000123), 1700000000123},
        {"a float", Value::Number(1600000000456.75), 1600000000456},
        {"a Date before 1970", Global("date"), -86400000 * 365LL - 4321},
        // Linux file systems keep nothing before 1901-12-13 (they clamp it there).
        {"1950-06-01 12:00:00.789", Value::Integer(-617889599211), -617889599211},
    };
    // The creation date is left out of this loop and checked further down, since it does not read
    // back as written here.
    for (const char* property : {"dateLastModified", "dateLastAccessed"}) {
        for (const Case& c : cases) {
            Set(Global("file"), property, c.value);
            EXPECT_EQ(Integer(Get(Global("file"), property)), c.expected) << property << " from " << c.what;
        }
        // None of these may wrap into another date: the time stays.
        const std::int64_t kept = Integer(Get(Global("file"), property));
        // Scripts cannot make a Date without a valid time (the class answers now or 0 instead); a
        // host or a later Date could, so its instance is given one here.
        Global("invalid") = Construct("Date", {Value::Integer(0)});
        *static_cast<double*>(Global("invalid").as.native->instance) = std::nan("");
        // Covers values that are not finite, times just before 1601, and types that are not
        // numbers or dates. INT64_MAX / 10000 = 922337203685477 would fit as ticks by itself, but
        // not once the 11644473600000 ms back to 1601 are added. The string is refused although it
        // looks like a number.
        const Value refused[] = {Value::NaN(), Value::Number(INFINITY), Value::Integer(-11644473600001),
                                 Value::Integer(INT64_MAX / 10000), Value::Number(1e300), Str("1700000000000"),
                                 Global("invalid"), Value::Null()};
        for (std::size_t i = 0; i < std::size(refused); ++i) {
            Set(Global("file"), property, refused[i]);
            EXPECT_EQ(Integer(Get(Global("file"), property)), kept) << property << " after refused value " << i;
        }
    }
    // Wine accepts a creation time and reports the last write time instead: compare with the system.
    Set(Global("file"), "dateCreated", Value::Integer(1500000000000));
    const std::uint64_t created = FileTimeOf(path, 0);
    // Ticks to milliseconds, then from the 1601 epoch to the 1970 one.
    EXPECT_EQ(Integer(Get(Global("file"), "dateCreated")), std::int64_t(created / 10000) - 11644473600000);

    // A folder's times go through FILE_FLAG_BACKUP_SEMANTICS.
    Make("folder", PathOf("dated folder"));
    Set(Global("folder"), "dateLastModified", Value::Integer(1234567890123));
    EXPECT_EQ(Integer(Get(Global("folder"), "dateLastModified")), 1234567890123);
}

TEST_F(FolderClassTest, AFileHeldWithoutSharingGivesTheFailureValues) {
    const std::string path = PathOf("held.txt");
    WriteFile(path, "x");
    Make("file", path);
    // A share mode of 0 makes any later open for reading fail with a sharing violation for as long
    // as this handle lives. The object is made before that, so only the property reads meet the
    // failure.
    const HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The failure values differ: the creation date gives NaN, the other two give false.
    EXPECT_EQ(Get(Global("file"), "dateCreated").tag, TAG_NAN);
    for (const char* property : {"dateLastAccessed", "dateLastModified"}) {
        const Value v = Get(Global("file"), property);
        EXPECT_TRUE(v.tag == TAG_BOOLEAN && !v.as.boolean) << property;
    }
    CloseHandle(held);
    // The same object works again once the file is released, so the earlier failure is not
    // remembered.
    EXPECT_EQ(Get(Global("file"), "dateLastModified").tag, TAG_INTEGER);
}

TEST_F(FolderClassTest, AttributesRoundTrip) {
    const std::string path = PathOf("flags.txt");
    WriteFile(path, "x");
    // Noted before the first flag is set, so that the clean-up works even if a check below ends
    // the test early.
    madeReadOnly.push_back(path);
    Make("file", path);
    const DWORD flags[] = {FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM,
                           FILE_ATTRIBUTE_ARCHIVE,
                           FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM};
    // Wine adds the archive bit to every file: each flag is checked on its own.
    constexpr DWORD kChecked = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    for (const DWORD flag : flags) {
        // With read-only, 1 becomes 1.75: truncation gives 1 again, while rounding would give 2,
        // the hidden flag.
        Set(Global("file"), "attributes", Value::Number(double(flag) + 0.75));  // a float is truncated
        const DWORD attributes = GetFileAttributesA(path.c_str());
        // The mask adds the flag itself, so the archive bit is compared only in the case that sets
        // it, and the other three must then be clear.
        EXPECT_EQ(attributes & (kChecked | flag), flag);
        EXPECT_EQ(Integer(Get(Global("file"), "attributes")), std::int64_t(attributes));
    }
    for (const Value& v : {Value::NaN(), Str("1"), Value::Boolean(true), Value::Null()}) {
        Set(Global("file"), "attributes", v);
        // The last round of the loop above left read-only, hidden and system set together, which
        // is flags[4]. The refused values must leave exactly that.
        EXPECT_EQ(GetFileAttributesA(path.c_str()) & kChecked, flags[4]) << "changed by tag " << v.tag;
    }
    // A read-only file, or a folder with something in it, stays.
    EXPECT_FALSE(Call("file", "remove").as.boolean);
    EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    Make("folder", PathOf("full"));
    WriteFile(PathOf("full\\inside.txt"), "x");
    EXPECT_FALSE(Call("folder", "remove").as.boolean);
    ASSERT_TRUE(DeleteFileA(PathOf("full\\inside.txt").c_str()));
    EXPECT_TRUE(Call("folder", "remove").as.boolean);
    EXPECT_EQ(GetFileAttributesA(PathOf("full").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FolderClassTest, SizesAreFull64BitFigures) {
    Make("tree", PathOf("tree"));
    const std::string big = PathOf("tree\\big.bin");
    const HANDLE file = CreateFileA(big.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end;
    // 5 << 30 is 5368709120, above 2^32. A size cut to 32 bits would read 1073741824 instead.
    end.QuadPart = 5LL << 30;  // sparse: made at once, no disk space taken
    ASSERT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file));
    CloseHandle(file);
    ASSERT_TRUE(CreateDirectoryA(PathOf("tree\\sub").c_str(), nullptr));
    WriteFile(PathOf("tree\\sub\\small.txt"), "1234567");
    Make("big", big);
    EXPECT_EQ(Integer(Get(Global("big"), "size")), 5368709120);
    // The 7 bytes lie one level down, so the sum also shows that subfolders are counted.
    EXPECT_EQ(Integer(Get(Global("tree"), "size")), 5368709120 + 7);

    // The drive root: total less available, as the system says now (the disk is live).
    const std::string root = PathOf("").substr(0, 3);
    Make("root", root);
    EXPECT_EQ(Path("root"), root);
    EXPECT_TRUE(Get(Global("root"), "isRootFolder").as.boolean);
    ULARGE_INTEGER available{}, total{}, free{};
    ASSERT_TRUE(GetDiskFreeSpaceExA(root.c_str(), &available, &total, &free));
    const double used = double(total.QuadPart - available.QuadPart);
    // Other programs may write to the disk between the two readings, hence the tolerance of 1e9
    // bytes.
    EXPECT_NEAR(double(Integer(Get(Global("root"), "size"))), used, 1e9);
}

TEST_F(FolderClassTest, ALinkBackToTheRootLoopsNeitherSizeNorCopy) {
    Make("tree", PathOf("looped"));
    WriteFile(PathOf("looped\\a.txt"), "abc");
    // The link sits inside the folder it points at, so a walk that followed it would come back to
    // the same folder again and again.
    ASSERT_TRUE(Symlink(PathOf("looped"), PathOf("looped\\back"))) << "ln -s through CreateProcessA";
    const DWORD attributes = GetFileAttributesA(PathOf("looped\\back").c_str());
    ASSERT_NE(attributes & FILE_ATTRIBUTE_REPARSE_POINT, 0u) << std::hex << attributes;
    // Only the three bytes of a.txt count; the link adds nothing.
    EXPECT_EQ(Integer(Get(Global("tree"), "size")), 3);
    EXPECT_TRUE(Call("tree", "copy", {Str(PathOf("copied"))}).as.boolean);
    EXPECT_EQ(FindFirstOrder(PathOf("copied\\back"), false).size(), 0u) << "the link becomes an empty folder";
    // Also proves that the entry exists: INVALID_FILE_ATTRIBUTES has all bits set, so a missing
    // path would fail here.
    EXPECT_EQ(GetFileAttributesA(PathOf("copied\\back").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
}

TEST_F(FolderClassTest, ListingsKeepTheSystemOrder) {
    Make("folder", PathOf("list"));
    for (const char* name : {"b.txt", "A.txt", "c.INI", "Zeta", "alpha"}) WriteFile(PathOf("list\\") + name, "x");
    for (const char* name : {"dir B", "Dir a"}) CreateDirectoryA((PathOf("list\\") + name).c_str(), nullptr);
    const std::string list = PathOf("list");
    EXPECT_EQ(Strings(Get(Global("folder"), "files")), FindFirstOrder(list, false));
    // The member answers both as a property and as a call; without a pattern the two give the same
    // list.
    EXPECT_EQ(Strings(Call("folder", "files")), FindFirstOrder(list, false));
    EXPECT_EQ(Strings(Get(Global("folder"), "subFolders")), FindFirstOrder(list, true));
    std::vector<std::string> textAndIni;
    for (const std::string& path : FindFirstOrder(list, false)) {
        const std::string extension = path.substr(path.size() - 4);
        // Compared without case, so c.INI belongs to *.ini. Zeta and alpha have no extension and
        // drop out.
        if (_stricmp(extension.c_str(), ".txt") == 0 || _stricmp(extension.c_str(), ".ini") == 0) {
            textAndIni.push_back(path);
        }
    }
    // With two patterns the result still follows the folder's order and is not grouped by pattern.
    EXPECT_EQ(Strings(Call("folder", "files", {Str("*.txt;*.ini")})), textAndIni);
    // The folder gone: empty lists.
    Make("gone", PathOf("gone"));
    // Removed behind the object's back: the object stays usable and its listings come back as
    // empty arrays.
    ASSERT_TRUE(RemoveDirectoryA(PathOf("gone").c_str()));
    EXPECT_EQ(Strings(Get(Global("gone"), "files")).size(), 0u);
    EXPECT_EQ(Strings(Get(Global("gone"), "subFolders")).size(), 0u);
}

TEST_F(FolderClassTest, CopiesFilesAndTrees) {
    WriteFile(PathOf("one.txt"), "new");
    // The old text is longer than the new one, so bytes left over from it would show in the
    // compare.
    WriteFile(PathOf("two.txt"), "old and longer");
    Make("one", PathOf("one.txt"));
    EXPECT_TRUE(Call("one", "copy", {Str(PathOf("two.txt"))}).as.boolean) << "an existing file is overwritten";
    std::ifstream in(PathOf("two.txt"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
    in.close();

    Make("src", PathOf("src"));
    CreateDirectoryA(PathOf("src\\x").c_str(), nullptr);
    CreateDirectoryA(PathOf("src\\x\\y").c_str(), nullptr);
    WriteFile(PathOf("src\\top.txt"), "t");
    WriteFile(PathOf("src\\x\\y\\deep.txt"), "deep");
    CreateDirectoryA(PathOf("dst").c_str(), nullptr);
    CreateDirectoryA(PathOf("dst\\x").c_str(), nullptr);
    WriteFile(PathOf("dst\\x\\other.txt"), "kept");
    EXPECT_TRUE(Call("src", "copy", {Str(PathOf("dst"))}).as.boolean);
    Make("dst", PathOf("dst"));
    // The copy merges into the existing tree: 1 byte of top.txt, 4 of deep.txt and 4 of other.txt,
    // which was there before.
    EXPECT_EQ(Integer(Get(Global("dst"), "size")), 1 + 4 + 4);

    // Into its own tree: refused, nothing made.
    EXPECT_FALSE(Call("src", "copy", {Str(PathOf("src\\x\\copy"))}).as.boolean);
    // The same folder in other letter case counts as its own tree.
    EXPECT_FALSE(Call("src", "copy", {Str(PathOf("SRC"))}).as.boolean);
    EXPECT_EQ(GetFileAttributesA(PathOf("src\\x\\copy").c_str()), INVALID_FILE_ATTRIBUTES);
    Make("long", PathOf("a long source name"));
    const std::string shortName = Text(Get(Global("long"), "shortPath"));
    // If the short path equalled the long one, the next check would not test short names at all.
    ASSERT_NE(shortName, Path("long"));
    EXPECT_FALSE(Call("long", "copy", {Str(shortName + "\\inner")}).as.boolean) << "its short name is its tree too";
    EXPECT_EQ(GetFileAttributesA((shortName + "\\inner").c_str()), INVALID_FILE_ATTRIBUTES);

    // A destination file held open without sharing stops the copy with false.
    const HANDLE held = CreateFileA(PathOf("dst\\top.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(Call("src", "copy", {Str(PathOf("dst"))}).as.boolean);
    CloseHandle(held);
    // A destination that is not a string, or none at all, gives false.
    for (const Value& bad : {Value::Undefined(), Value::Integer(1)}) EXPECT_FALSE(Call("src", "copy", {bad}).as.boolean);
    EXPECT_FALSE(Call("src", "copy").as.boolean);
}

TEST_F(FolderClassTest, MoveAndRename) {
    WriteFile(PathOf("a.txt"), "a");
    WriteFile(PathOf("taken.txt"), "t");
    Make("file", PathOf("a.txt"));
    EXPECT_TRUE(Call("file", "move", {Str(PathOf("moved.txt"))}).as.boolean);
    EXPECT_EQ(Path("file"), PathOf("a.txt")) << "the object keeps its old path";
    EXPECT_NE(GetFileAttributesA(PathOf("moved.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(Call("file", "move", {Value::Null()}).as.boolean);

    // The first object still names a.txt, so the renames need a new object on the moved file.
    Make("moved", PathOf("moved.txt"));
    Set(Global("moved"), "name", Str("b.txt"));
    EXPECT_EQ(Path("moved"), PathOf("b.txt"));
    // Cleared so that the code read after the next line comes from the refused rename and not from
    // an earlier call.
    SetLastError(0);
    Set(Global("moved"), "name", Str("taken.txt"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(Path("moved"), PathOf("b.txt"));
    CreateDirectoryA(PathOf("sub").c_str(), nullptr);
    // The folder sub exists, so the first two names would be valid move targets; a rename has to
    // stay in its own folder. The others name a drive, the folder itself, its parent or nothing.
    for (const char* refused : {"sub\\c.txt", "sub/c.txt", "c:c.txt", ".", "..", ""}) {
        Set(Global("moved"), "name", Str(refused));
        EXPECT_EQ(Path("moved"), PathOf("b.txt")) << refused;
    }
    Set(Global("moved"), "name", Value::Integer(5));
    EXPECT_EQ(Path("moved"), PathOf("b.txt"));
    EXPECT_EQ(FindFirstOrder(PathOf(""), false).size(), 2u) << "b.txt and taken.txt, nothing else";
    EXPECT_EQ(FindFirstOrder(PathOf("sub"), false).size(), 0u);
}

TEST_F(FolderClassTest, OverLongPathsGiveNullAndMakeNothing) {
    // MAX_PATH is 260 with the NUL, so 259 characters fit. These 257 do, but a drive, colon and
    // backslash alone already bring the absolute path to 260.
    const std::string relative(259 - 2, 'a');  // short enough as given, too long once made absolute
    const std::string full = PathOf(relative);
    EXPECT_EQ(Construct("Folder", {Str(full)}).tag, TAG_NULL);
    EXPECT_EQ(Construct("File", {Str(std::string(300, 'b'))}).tag, TAG_NULL);
    // Makes the relative name resolve inside the working folder, where the check below would find
    // a directory made by mistake. The teardown changes back.
    SetCurrentDirectoryA(PathOf("").c_str());
    EXPECT_EQ(Construct("Folder", {Str(relative)}).tag, TAG_NULL);
    EXPECT_EQ(FindFirstOrder(PathOf(""), true).size(), 0u) << "no directory was made";
    EXPECT_FALSE(Call("Folder", "exists", {Str(std::string(300, 'c'))}).as.boolean);
}

TEST_F(FolderClassTest, EveryMemberClosesItsHandles) {
    WriteFile(PathOf("h.txt"), "h");
    Make("file", PathOf("h.txt"));
    Make("folder", PathOf("hf"));
    WriteFile(PathOf("hf\\in.txt"), "i");
    // Counted after the objects exist, so that only what the members open is compared.
    const HandleCounts before = countHandles();
    // The later rounds also run the copies over destinations that already exist, a different path
    // from the first round.
    for (int round = 0; round < 3; ++round) {
        for (const char* global : {"file", "folder"}) {
            for (const char* property : {"attributes", "dateCreated", "dateLastAccessed", "dateLastModified", "size",
                                         "shortPath", "shortName", "files", "subFolders"}) {
                Get(Global(global), property);
            }
            Set(Global(global), "dateLastModified", Value::Integer(1000));
            Set(Global(global), "dateLastAccessed", Value::Integer(1000));
        }
        Call("folder", "files", {Str("*.txt")});
        Call("folder", "copy", {Str(PathOf("hcopy"))});
        Call("file", "copy", {Str(PathOf("h2.txt"))});
    }
    EXPECT_EQ(countHandles(), before);
}

} // namespace
} // namespace lumox
