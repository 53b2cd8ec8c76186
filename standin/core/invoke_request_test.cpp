/*
 * Runs ParseInvokeRequest over well-formed, cut-off and foreign requests and checks the name and
 * the first argument it returns. An argument list that is missing, empty or cut off still yields a
 * request, just without an argument.
 */
#include <gtest/gtest.h>

#include "standin/core/invoke_request.h"

namespace lumox::standin {
namespace {

TEST(StandinInvokeRequest, NameAndFirstArgument) {
    struct Case {
        const char* xml;
        const char* name;
        const char* first; // nullptr: none
    } cases[] = {
        {"<invoke name=\"f\" returntype=\"xml\"><arguments><string>hi</string><number>2</number></arguments></invoke>",
         "f", "<string>hi</string>"},
        {"<invoke name=\"g\" returntype=\"xml\"><arguments><object><property id=\"a\"><true/></property></object>"
         "</arguments></invoke>",
         "g", "<object><property id=\"a\"><true/></property></object>"},
        {"<invoke name=\"h\"><arguments><null/></arguments></invoke>", "h", "<null/>"},
        {"<invoke name=\"e\" returntype=\"xml\"><arguments></arguments></invoke>", "e", nullptr},
        {"<invoke name=\"n\"/>", "n", nullptr},
        {"<invoke name=\"t\"><arguments><string>open", "t", nullptr},
    };
    for (const Case& c : cases) {
        const auto request = ParseInvokeRequest(c.xml);
        // An ASSERT, because the lines below dereference request.
        ASSERT_TRUE(request) << c.xml;
        EXPECT_EQ(request->name, c.name);
        EXPECT_EQ(request->firstArgument.has_value(), c.first != nullptr) << c.xml;
        // The check above is not fatal, so the argument may still be missing here.
        if (c.first && request->firstArgument) {
            EXPECT_EQ(*request->firstArgument, c.first);
        }
    }
    // None of these has an invoke start tag that is complete and carries a name; the last two
    // break off inside it.
    for (const char* bad : {"", "<call name=\"f\"/>", "<invoke>", "<invoke name=\"f", "<invoke name=\"f\""})
        EXPECT_FALSE(ParseInvokeRequest(bad)) << bad;
}

} // namespace
} // namespace lumox::standin
