#include <gtest/gtest.h>

#include "service/VariableListing.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(SplitVariableListing, SplitsLinesAtTheFirstEqualsSign) {
    const struct {
        const char* listing;
        Pairs pairs;
    } cases[] = {
        {"a=1\r\nb=2\r\n>", {{"a", "1"}, {"b", "2"}}},
        {"a=1\r\npot6=4=5", {{"a", "1"}, {"pot6", "4=5"}}},  // last line without line end: its whole value
        {"noequals\r\nb=2\r\n", {{"", "noequals"}, {"b", "2"}}},
        {"a=1\r\nfragment", {{"a", "1"}}},  // no CR and no "=": stops
        {"", {}},
        {"x", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listing);
        EXPECT_EQ(SplitVariableListing(c.listing), c.pairs);
    }
}

}  // namespace
