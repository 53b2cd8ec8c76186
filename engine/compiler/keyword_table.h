// The keyword table: the 39 reserved words in a hash table of 32 buckets.
#pragma once

#include <string_view>
#include <vector>

namespace lumox::compiler {

class KeywordTable {
public:
    KeywordTable();

    // Adds every keyword that is not in the table yet; loading again changes nothing.
    void Load();

    // The keyword's token kind, or 0 when the word is not a keyword. Case-sensitive.
    int Find(std::string_view word) const;

    static constexpr unsigned kBuckets = 32;
    static unsigned BucketOf(std::string_view word);

    // The words in one bucket, first found first (for tests of the layout).
    std::vector<std::string_view> BucketWords(unsigned bucket) const;

private:
    struct Entry {
        std::string_view word;
        int kind;
    };
    void Add(std::string_view word, int kind);

    std::vector<Entry> buckets_[kBuckets];
};

// The keyword spelled word, or nullptr: its text for TokenKindName.
const char* KeywordText(int kind);

} // namespace lumox::compiler
