#include <gtest/gtest.h>

#include "data/old/OldTable.h"

namespace {

TEST(OldTableRowsTest, RowsWhereFindsEveryRowWhoseFieldReadsAsTheTextInRowOrder) {
    OldTable table("TESTS", {"Name", "PersonID"});
    EXPECT_TRUE(table.RowsWhere("NoSuchField", "3").empty());  // nothing to look at yet

    table.AddRow({std::string("a"), int64_t{3}});
    table.AddRow({std::string("b"), int64_t{5}});
    EXPECT_EQ(table.RowsWhere("PersonID", "3"), std::vector<int>{0});
    // Rows added after a look-up are found by the next one.
    table.AddRow({std::string("c"), std::string("3")});
    table.AddRow({std::string("d"), std::monostate{}});
    table.AddRow({std::string("e"), int64_t{3}});

    const OldTable copy = table;
    struct Case {
        const char* field;
        const char* text;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {"personid", "3", {0, 2, 4}},  // a number and a text that read alike, any case of the field name
        {"PersonID", "5", {1}},       {"PersonID", "", {3}},  // an empty field reads as no text
        {"PersonID", "03", {}},       {"Name", "c", {2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.RowsWhere(c.field, c.text), c.rows) << c.field << " " << c.text;
        EXPECT_EQ(copy.RowsWhere(c.field, c.text), c.rows) << "copy: " << c.field << " " << c.text;
    }
    EXPECT_THROW(table.RowsWhere("NoSuchField", "3"), OldTableError);
}

}  // namespace
