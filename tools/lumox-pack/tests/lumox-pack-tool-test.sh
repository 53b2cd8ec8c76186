#!/usr/bin/env bash
# Checks lumox-pack as a whole process, case by case: its exit code, the line it writes on the
# standard error, and what is on disk after the run.
#   lumox-pack-tool-test.sh WORKDIR FIXTURE LUMOX_PACK [EMULATOR...]
# FIXTURE (pack_tool_fixture) writes the player image and the hand-made stores. With an emulator
# (Wine in the win32 tree) the cases that exist only on a POSIX file system (links, FIFOs, names
# that are not UTF-8, signals) are left out: Wine shows a link as what it points to.
set -uo pipefail
work=$1 fixture=$2 pack=$3
shift 3
emulator=("$@")
emulated=false
[ ${#emulator[@]} -gt 0 ] && emulated=true
rm -rf "$work"
mkdir -p "$work"
failures=0

fail() { echo "FAIL $*"; failures=$((failures + 1)); }

if ! "${emulator[@]}" "$fixture" "$work"; then echo "FAIL the fixtures cannot be written"; exit 1; fi

# run NAME STATUS ARGS...: the tool with ARGS; its output in $work/out and $work/err.
run() {
    local name=$1 want=$2
    shift 2
    timeout 120 "${emulator[@]}" "$pack" "$@" >"$work/out" 2>"$work/err"
    local rc=$?
    if [ "$rc" != "$want" ]; then
        fail "$name: status $rc (want $want)"
        sed 's/^/  stderr: /' "$work/err"
        return 1
    fi
}

# lines NAME COUNT TEXT...: the standard error has COUNT lines, and every TEXT is in one of them.
lines() {
    local name=$1 count=$2
    shift 2
    local err got
    err=$(tr -d '\r' <"$work/err")
    got=$(printf '%s' "$err" | grep -c .)
    [ "$got" = "$count" ] || fail "$name: $got lines on stderr (want $count)"
    for text in "$@"; do
        grep -qF -- "$text" <<<"$err" || fail "$name: no line on stderr names [$text]"
    done
}

# new_case NAME: a fresh folder $casedir with the tree app/ holding a.txt.
new_case() {
    casedir=$work/case-$1
    rm -rf "$casedir"
    mkdir -p "$casedir/app"
    echo "a" >"$casedir/app/a.txt"
}

# builds_nothing NAME: no output and no partial file beside it.
builds_nothing() {
    [ -e "$casedir/out.exe" ] && fail "$1: an output was written"
    if ls -A "$casedir" | grep -q partial; then fail "$1: a partial file is left: $(ls -A "$casedir")"; fi
}

# build_fails NAME JSON TEXT...: building from $casedir/app.json exits 1 with one line naming each
# TEXT, and leaves nothing.
build_fails() {
    local name=$1 json=$2
    shift 2
    printf '%s' "$json" >"$casedir/app.json"
    run "$name" 1 "$casedir/app.json" -o "$casedir/out.exe" --player "$work/player.exe" && lines "$name" 1 "$@"
    builds_nothing "$name"
}

# The tree holds regular files and folders only; a link is refused wherever it points.
tree='{"identifier": "t", "files": "app"}'
if ! $emulated; then
    new_case link-out; ln -s /etc/passwd "$casedir/app/passwd"
    build_fails link-out "$tree" "app/passwd is a symbolic link"
    new_case link-inside; ln -s a.txt "$casedir/app/again.txt"
    build_fails link-inside "$tree" "app/again.txt is a symbolic link"
    new_case link-to-zero; mkdir "$casedir/app/sub"; ln -s /dev/zero "$casedir/app/sub/zero"
    build_fails link-to-zero "$tree" "app/sub/zero is a symbolic link"
    new_case link-dangling; ln -s nowhere "$casedir/app/gone"
    build_fails link-dangling "$tree" "app/gone is a symbolic link"
    new_case fifo; mkfifo "$casedir/app/pipe"
    build_fails fifo "$tree" "app/pipe is not a regular file or a folder"
    new_case not-utf8; : >"$casedir/app/$(printf 'bad\xff.txt')"
    build_fails not-utf8 "$tree" 'app/bad\xFF.txt: the name is not valid UTF-8'
fi
new_case not-ansi; : >"$casedir/app/日本.txt"
build_fails not-ansi "$tree" "field 'files': a name the ANSI code page cannot show: 日本.txt"

# A field written twice is an error naming it, at any depth.
new_case twice
build_fails twice-identifier '{"identifier": "a", "identifier": "b"}' "field 'identifier': is written twice"
build_fails twice-setting '{"identifier": "a", "settings": {"caption": "x", "caption": "y"}}' \
    "field 'settings.caption': is written twice"
build_fails twice-font-field '{"identifier": "a", "settings": {"linkFont": {"height": 1, "height": 2}}}' \
    "field 'settings.linkFont.height': is written twice"
build_fails twice-files "{\"identifier\": \"a\", \"files\": \"app\", \"files\": \"app\"}" "field 'files': is written twice"

# A description that is not a file.
new_case description-folder
run description-folder 1 "$casedir/app" -o "$casedir/out.exe" --player "$work/player.exe" && lines description-folder 1 "app is a folder"
builds_nothing description-folder

# A sound build still works and leaves only its output.
new_case sound
printf '%s' "$tree" >"$casedir/app.json"
run sound 0 "$casedir/app.json" -o "$casedir/out.exe" --player "$work/player.exe" && lines sound 0
[ -f "$casedir/out.exe" ] || fail "sound: no output"
[ "$(ls -A "$casedir")" = $'app\napp.json\nout.exe' ] || fail "sound: left $(ls -A "$casedir" | tr '\n' ' ')"

# An interrupted build removes its partial file and ends by the signal.
if ! $emulated; then
    for signal in INT TERM; do
        new_case "interrupted-$signal"
        head -c 48000000 /dev/urandom >"$casedir/app/big.bin"
        printf '{"identifier": "t", "files": "app", "compression": 9}' >"$casedir/app.json"
        # Started with the signal's default action: a background job of a script ignores SIGINT.
        env --default-signal="$signal" "$pack" "$casedir/app.json" -o "$casedir/out.exe" --player "$work/player.exe" 2>/dev/null &
        pid=$!
        for _ in $(seq 500); do
            ls -A "$casedir" | grep -q partial && break
            sleep 0.02
        done
        ls -A "$casedir" | grep -q partial || fail "interrupted-$signal: no partial file was seen"
        kill -"$signal" "$pid"
        wait "$pid"
        rc=$?
        want=$((128 + $(kill -l "$signal")))
        [ "$rc" = "$want" ] || fail "interrupted-$signal: status $rc (want $want)"
        builds_nothing "interrupted-$signal"
    done
fi

# What is not a player executable cannot be listed.
mkdir -p "$work/a-folder"
run list-folder 1 --list "$work/a-folder" && lines list-folder 1 "$work/a-folder is a folder"
run list-missing 1 --list "$work/none.exe" && lines list-missing 1 "$work/none.exe"
echo "text" >"$work/text.exe"
run list-text 1 --list "$work/text.exe" && lines list-text 1 "$work/text.exe"
if ! $emulated; then
    mkfifo "$work/a-fifo"
    run list-fifo 1 --list "$work/a-fifo" && lines list-fifo 1 "$work/a-fifo is not a regular file"
fi

# json_check NAME PYTHON: the listing in $work/out, as `listing`, makes PYTHON true.
json_check() {
    /usr/bin/python3 -c "import json, sys
listing = json.load(open(sys.argv[1], encoding='utf-8'))
problems = listing.get('problems', [])
files = [entry['path'] for entry in listing.get('files', [])]
sys.exit(0 if ($2) else 1)" "$work/out" || { fail "$1: the listing fails [$2]"; sed 's/^/  /' "$work/out"; }
}

# The hand-made store: every refused or damaged entry is listed under problems.
refused_names=('..\evil.txt' '../' '/etc/evil.txt' 'C:\evil.txt' '\\server\share\evil.txt' 'NUL' 'com1.txt'
               'good.txt:stream' 'damaged.bin' 'cut.bin' 'movies/bad-crc.swf')
run list-refused 0 --list "$work/refused.exe" && lines list-refused 0
names=$(printf '"%s", ' "${refused_names[@]//\\/\\\\}")
json_check list-refused "len(problems) == ${#refused_names[@]} and all(any(p.startswith('files: ' + n + ':') for p in problems) for n in [$names]) and 'good.txt' in files and 'movies/intro.swf' in files"
for fixture_exe in absurd-size absurd-name; do
    run "list-$fixture_exe" 0 --list "$work/$fixture_exe.exe" && lines "list-$fixture_exe" 0
    json_check "list-$fixture_exe" "files == ['good.txt'] and len(problems) == 1 and problems[0].startswith('files: (root): an entry') "
done

# tree_is NAME FOLDER ENTRY...: FOLDER holds exactly ENTRY... (find's paths, sorted).
tree_is() {
    local name=$1 folder=$2
    shift 2
    local got want
    got=$(cd "$folder" && find . -mindepth 1 | sort)
    want=$(printf './%s\n' "$@" | sort)
    [ "$got" = "$want" ] || fail "$name: $folder holds [$(echo $got)] (want [$(echo $want)])"
}

# Extraction writes what is sound, names everything else, exits 1, and writes nothing outside.
mkdir -p "$work/x-refused"
run extract-refused 1 --extract "$work/refused.exe" "$work/x-refused/out" &&
    lines extract-refused ${#refused_names[@]} "${refused_names[@]/#/refused.exe: }"
tree_is extract-refused "$work/x-refused" out out/good.txt out/movies out/movies/intro.swf
[ "$(cat "$work/x-refused/out/good.txt" 2>/dev/null)" = good ] || fail "extract-refused: good.txt is not sound"
for fixture_exe in absurd-size absurd-name; do
    run "extract-$fixture_exe" 1 --extract "$work/$fixture_exe.exe" "$work/x-$fixture_exe" &&
        lines "extract-$fixture_exe" 1 "$fixture_exe.exe: (root): an entry's size or name length does not fit"
    tree_is "extract-$fixture_exe" "$work/x-$fixture_exe" good.txt
done
run extract-no-store 1 --extract "$work/player.exe" "$work/x-none" && lines extract-no-store 1 "carries no additional files"

# Nothing is written through a link or over anything in the destination.
new_case sound-two
mkdir "$casedir/app/dir"
echo good >"$casedir/app/good.txt"
echo f >"$casedir/app/dir/f.txt"
rm "$casedir/app/a.txt"
printf '%s' "$tree" >"$casedir/app.json"
run sound-two 0 "$casedir/app.json" -o "$work/two.exe" --player "$work/player.exe"
# destination_case NAME: a fresh $dest inside $work/NAME, beside an empty folder "outside".
destination_case() {
    rm -rf "${work:?}/$1"
    mkdir -p "$work/$1/dest" "$work/$1/outside"
    dest=$work/$1/dest
}
destination_case over-file; echo mine >"$dest/good.txt"
run over-file 1 --extract "$work/two.exe" "$dest" && lines over-file 1 "good.txt: refused: already exists"
[ "$(cat "$dest/good.txt")" = mine ] || fail "over-file: the existing file was replaced"
tree_is over-file "$dest" good.txt dir dir/f.txt
destination_case file-for-folder; echo mine >"$dest/dir"
run file-for-folder 1 --extract "$work/two.exe" "$dest" && lines file-for-folder 1 "dir: refused: a file is in the way of the folder"
tree_is file-for-folder "$dest" good.txt dir
if ! $emulated; then
    destination_case link-folder; ln -s ../outside "$dest/dir"
    run link-folder 1 --extract "$work/two.exe" "$dest" && lines link-folder 1 "dir: refused: a symbolic link is in the way"
    tree_is link-folder "$work/link-folder" dest dest/dir dest/good.txt outside
    destination_case link-dangling; ln -s ../outside/made.txt "$dest/good.txt"
    run link-dangling-dest 1 --extract "$work/two.exe" "$dest" && lines link-dangling-dest 1 "good.txt: refused: a symbolic link is in the way"
    [ -L "$dest/good.txt" ] || fail "link-dangling-dest: the link was replaced"
    tree_is link-dangling-dest "$work/link-dangling" dest dest/good.txt dest/dir dest/dir/f.txt outside
fi
destination_case clean
run extract-clean 0 --extract "$work/two.exe" "$dest" && lines extract-clean 0
tree_is extract-clean "$dest" good.txt dir dir/f.txt

# --help and -h: the usage on standard output; a wrong option: the usage code.
for flag in --help -h; do
    run "help$flag" 0 "$flag" && lines "help$flag" 0
    grep -q '^usage: lumox-pack' "$work/out" || fail "help$flag: no usage on stdout"
done
run help-among-others 0 --list x.exe -h
run unknown-option 2 --frobnicate x.exe && lines unknown-option 5 "unknown option --frobnicate" "usage: lumox-pack"

[ "$failures" -eq 0 ] && echo "all lumox-pack tool checks passed"
exit $((failures > 0))
