/*
 * Checks the table that maps reserved words to token kinds, once through its buckets and once
 * through Find. The bucket walk shows that each word lies where its hash puts it and has a kind of
 * its own; the lookups show that only the exact word matches. A new table can be searched at once,
 * as its constructor has already loaded the words.
 */
#include "engine/compiler/keyword_table.h"

#include "engine/compiler/token.h"
#include "engine/name_hash.h"

#include <gtest/gtest.h>

#include <set>

namespace lumox::compiler {
namespace {

TEST(KeywordTable, HoldsTheThirtyNineWordsInTheirBuckets) {
    const KeywordTable table;
    std::set<int> kinds;
    int words = 0;
    for (unsigned bucket = 0; bucket < KeywordTable::kBuckets; ++bucket) {
        for (std::string_view word : table.BucketWords(bucket)) {
            ++words;
            // The bucket is the low five bits of the hash, so a word in another bucket would be
            // missed by a lookup that hashes first.
            EXPECT_EQ(NameHash(word) & 31u, bucket) << word;
            kinds.insert(table.Find(word));
        }
    }
    EXPECT_EQ(words, 39);
    // As many different kinds as words: two words sharing a kind would make the set smaller than
    // 39.
    EXPECT_EQ(kinds.size(), 39u);
    // The set is sorted, so its first and last elements bound the kinds of all words.
    EXPECT_EQ(*kinds.begin(), tok::Break);
    EXPECT_EQ(*kinds.rbegin(), tok::As);
}

TEST(KeywordTable, FindsExactWordsOnly) {
    KeywordTable table;
    table.Load(); // loading again adds nothing
    int words = 0;
    for (unsigned bucket = 0; bucket < KeywordTable::kBuckets; ++bucket) {
        words += static_cast<int>(table.BucketWords(bucket).size());
    }
    EXPECT_EQ(words, 39);

    EXPECT_EQ(table.Find("while"), 147);
    EXPECT_EQ(table.Find("finally"), 159);
    EXPECT_EQ(table.Find("dllimport"), 194);
    // A word that is not reserved gives 0, which the lexer can tell from every keyword kind. Case
    // counts, and neither a beginning of a keyword nor a keyword with more letters matches.
    EXPECT_EQ(table.Find("While"), 0);
    EXPECT_EQ(table.Find("instanceof"), 0);
    EXPECT_EQ(table.Find("whil"), 0);
    EXPECT_EQ(table.Find("whilee"), 0);
    EXPECT_EQ(table.Find(""), 0);
}

} // namespace
} // namespace lumox::compiler
