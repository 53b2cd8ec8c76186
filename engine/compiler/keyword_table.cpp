/*
 * Spreads the reserved words over buckets by name hash and finds a word by exact comparison within
 * its bucket. The constructor fills the table from one static list, and the same list, scanned by
 * kind, gives the spelling back. Entries are views of string literals, which live as long as the
 * program, so no text is copied.
 */
#include "engine/compiler/keyword_table.h"

#include "engine/compiler/token.h"
#include "engine/name_hash.h"

namespace lumox::compiler {
namespace {

struct Keyword {
    const char* word;
    int kind;
};

constexpr Keyword kKeywords[] = {
    {"break", tok::Break},         {"continue", tok::Continue}, {"delete", tok::Delete},
    {"else", tok::Else},           {"for", tok::For},           {"function", tok::Function},
    {"if", tok::If},               {"in", tok::In},             {"new", tok::New},
    {"return", tok::Return},       {"this", tok::This},         {"typeof", tok::Typeof},
    {"var", tok::Var},             {"void", tok::Void},         {"while", tok::While},
    {"with", tok::With},           {"case", tok::Case},         {"catch", tok::Catch},
    {"class", tok::Class},         {"const", tok::Const},       {"debugger", tok::Debugger},
    {"default", tok::Default},     {"do", tok::Do},             {"enum", tok::Enum},
    {"export", tok::Export},       {"extends", tok::Extends},   {"finally", tok::Finally},
    {"import", tok::Import},       {"super", tok::Super},       {"switch", tok::Switch},
    {"throw", tok::Throw},         {"try", tok::Try},           {"null", tok::Null},
    {"true", tok::True},           {"false", tok::False},       {"undefined", tok::Undefined},
    {"struct", tok::Struct},       {"dllimport", tok::DllImport}, {"as", tok::As},
};

} // namespace

KeywordTable::KeywordTable() { Load(); }

// The mask equals a modulo only while kBuckets is a power of two: hash 37 gives 37 & 31 = 5.
unsigned KeywordTable::BucketOf(std::string_view word) { return NameHash(word) & (kBuckets - 1); }

void KeywordTable::Load() {
    for (const Keyword& keyword : kKeywords) {
        // This test keeps a second Load from adding duplicates.
        if (Find(keyword.word) == 0) {
            Add(keyword.word, keyword.kind);
        }
    }
}

void KeywordTable::Add(std::string_view word, int kind) {
    buckets_[BucketOf(word)].push_back({word, kind});
}

int KeywordTable::Find(std::string_view word) const {
    for (const Entry& entry : buckets_[BucketOf(word)]) {
        if (entry.word == word) {
            return entry.kind;
        }
    }
    // 0 stands for a miss, so a keyword must not have kind 0: Find could not report it and Load
    // would add it again.
    return 0;
}

std::vector<std::string_view> KeywordTable::BucketWords(unsigned bucket) const {
    std::vector<std::string_view> words;
    // A bucket number of 32 or more gives an empty list instead of reading past the array.
    if (bucket < kBuckets) {
        for (const Entry& entry : buckets_[bucket]) {
            words.push_back(entry.word);
        }
    }
    return words;
}

const char* KeywordText(int kind) {
    for (const Keyword& keyword : kKeywords) {
        if (keyword.kind == kind) {
            return keyword.word;
        }
    }
    return nullptr;
}

} // namespace lumox::compiler
