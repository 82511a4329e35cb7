#include <gtest/gtest.h>

#include <optional>

#include "data/SqliteStatement.h"
#include "support/SqliteTestFile.h"
#include "support/TempDir.h"

TEST(ColumnText, ReadsUtf8AsItIsAndOtherBytesAsWindows1252) {
    struct Case { std::optional<std::string> stored; std::string read; };
    const Case cases[] = {
        {"\u00C5sa", "\u00C5sa"},
        {"Ren\xE9", "Ren\u00E9"},
        {"x\xB0y", "x\u00B0y"},
        {"\xA3", "\u00A3"},
        {"\x80", "\u20AC"},
        {"\xF0\x9F\x98\x80", "\U0001F600"},
        {"", ""},
        {std::nullopt, ""},
    };
    TempDir dir;
    RawConnection other(dir.File("ixo.s3db"));  // another program writing raw 8-bit text
    ASSERT_EQ(other.Exec("CREATE TABLE T (ID integer, Name text)"), SQLITE_OK);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SqliteStatement insert(other.Handle(), "INSERT INTO T VALUES (?, ?)");
        insert.BindInt(1, static_cast<int>(i));
        if (cases[i].stored) insert.BindText(2, *cases[i].stored);
        ASSERT_EQ(insert.Step(), SQLITE_DONE);
    }

    SqliteStatement select(other.Handle(), "SELECT Name FROM T ORDER BY ID");
    for (const auto& c : cases) {
        ASSERT_EQ(select.Step(), SQLITE_ROW);
        EXPECT_EQ(select.ColumnText(0), c.read);
    }
}
