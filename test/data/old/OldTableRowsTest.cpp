#include <gtest/gtest.h>

#include "data/old/OldBlobFile.h"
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

// Blobs kept in the blob file read back as the bytes put there, whatever order the rows are read in.
TEST(OldTableRowsTest, BlobsInTheBlobFileReadBackAsTheirOwnRowsBytes) {
    const auto file = OldBlobFile::Create();
    ASSERT_NE(file, nullptr);
    OldTable table("TESTS", {"ID", "DataFile", "Note", "Borg"});
    table.UseBlobFile(file);
    auto bytes = [](int row, size_t size) {
        OldBlob b(size);
        for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(row * 31 + i);
        return b;
    };
    auto put = [&](const OldBlob& b) {
        OldBlobSpan span;
        EXPECT_TRUE(file->Put(reinterpret_cast<const char*>(b.data()), b.size(), span));
        return span;
    };
    std::vector<OldTable::Row> expected;
    for (int r = 0; r < 5; ++r) {
        // Rows 0 and 3 keep both blobs in the file, row 1 only its first, rows 2 and 4 none
        // (a person whose test has an empty DataFile and one whose blob was lost).
        OldTable::Row row{std::to_string(100 + r % 2), bytes(r, 100 + r), std::string("n"), bytes(r + 7, 3)};
        if (r == 2) row[1] = OldBlob{};
        if (r == 4) row[1] = OldLostBlob{};
        expected.push_back(row);
        std::vector<OldTable::StoredBlob> stored;
        if (r == 0 || r == 1 || r == 3) stored.push_back({1, put(std::get<OldBlob>(row[1]))});
        if (r == 0 || r == 3) stored.push_back({3, put(std::get<OldBlob>(row[3]))});
        table.AddRow(std::move(row), stored);
    }

    const OldTable copy = table;
    for (int r = 4; r >= 0; --r) {
        EXPECT_EQ(copy.RowAt(r), expected[static_cast<size_t>(r)]) << r;
        const auto* blob = std::get_if<OldBlob>(&expected[static_cast<size_t>(r)][1]);
        EXPECT_EQ(copy.AsBlob(r, "datafile"), blob ? *blob : OldBlob{}) << r;
        EXPECT_EQ(copy.AsString(r, "DataFile"), blob ? std::string(blob->begin(), blob->end()) : "") << r;
        EXPECT_EQ(copy.IsLostBlob(r, "DataFile"), r == 4) << r;
        EXPECT_THROW(copy.AsFloat(r, "Borg"), OldTableError) << r;
    }
    EXPECT_EQ(copy.RowsWhere("ID", "101"), (std::vector<int>{1, 3}));
    const OldBlob third = bytes(3, 103);
    EXPECT_EQ(copy.RowsWhere("DataFile", std::string(third.begin(), third.end())), std::vector<int>{3});
}

}  // namespace
