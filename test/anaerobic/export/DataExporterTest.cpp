// The shared export of the anaerobic windows with a scripted destination:
// which table goes where, numbered names that never overwrite, files byte
// for byte, and cancel, failing files and failing texts reported once.
#include "anaerobic/export/DataExporter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "base/TextEncoding.h"
#include "config/TextCtrl.h"
#include "support/RecordingPrompts.h"
#include "support/ScriptedExportDestination.h"
#include "support/TempDir.h"

namespace {

// An exporter with ready-made tables, so the cases see only what the shared Export does with them.
// Setting `failure` makes the compact text throw, and `rawReads` shows whether the raw table was
// asked for at all.
class TableExporter : public DataExporter {
public:
    std::string CompactText() override {
        if (failure) throw std::runtime_error(*failure);
        return compact;
    }
    void Build(bool) override {}
    std::string ExtendedText() override { return extended; }
    std::string RawText() override {
        ++rawReads;
        return raw;
    }

    std::string compact = "compact\t1\n";
    std::string extended = "extended\t2\n";
    std::string raw = "raw\t3\n";
    std::optional<std::string> failure;
    int rawReads = 0;
};

class DataExporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    }

    // The answer stays in place until it is replaced, so each Export that follows gets the same
    // item and name.
    void Choose(int item, const std::string& name) {
        destination.choice = ExportDestination::Choice{item, name};
    }
    // The success message ends with the full name actually written, which can differ from the
    // chosen one when that was taken.
    std::string Written(const std::string& name) const {
        return TextCtrl::Instance().GetText("DataExporter", "_ExportedSuccesfully") + " " + name;
    }

    TempDir dir;
    TableExporter exporter;
    ScriptedExportDestination destination;
    RecordingPrompts prompts;
};

}  // namespace

TEST_F(DataExporterTest, EachItemSendsItsTableAndTheOffersFollowWhatIsAllowed) {
    struct Case {
        bool extendedAllowed;
        bool rawAllowed;
        int item;
        const char* expected;
    };
    // The item number is a position in the offered list, not a fixed table: item 2 is the extended
    // file when that is allowed, and the raw file when it is not.
    const Case cases[] = {
        {true, true, 1, "compact\t1\n"},
        {true, true, 2, "extended\t2\n"},
        {true, true, 3, "raw\t3\n"},
        // Without the extended file the raw file moves up to the third item.
        {false, true, 2, "raw\t3\n"},
    };
    for (const Case& c : cases) {
        // The pointer difference is the case's index, giving table0.xls, table1.xls and so on.
        // Distinct names keep the numbering of taken names out of this test.
        const std::string name = dir.File("table" + std::to_string(&c - cases) + ".xls");
        Choose(c.item, name);
        exporter.Export(destination, "proposed", c.extendedAllowed, c.rawAllowed);
        EXPECT_TRUE(exporter.Exported);
        EXPECT_EQ(ReadFileBytes(name), c.expected) << c.item;
        EXPECT_EQ(destination.offers.back().defaultName, "proposed");
        EXPECT_EQ(destination.offers.back().extendedAllowed, c.extendedAllowed);
        EXPECT_EQ(destination.offers.back().rawAllowed, c.rawAllowed);
        EXPECT_EQ(prompts.Messages().back().text, Written(name));
    }
    EXPECT_EQ(exporter.rawReads, 2);  // only for the raw files
    EXPECT_FALSE(destination.clipboard);
}

TEST_F(DataExporterTest, TakenNamesAreNumberedAndNeverOverwritten) {
    WriteFileBytes(dir.File("run.xls"), "old");
    WriteFileBytes(dir.File("run (1).xls"), "older");
    WriteFileBytes(dir.File("plain"), "kept");
    // Every byte value, the 8-bit ones unconverted.
    std::string bytes;
    // The values 0 to 255 repeat almost four times and include zero, CR and LF, so a text-mode
    // write or a cut at a zero byte would show.
    for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i % 256);
    exporter.compact = bytes;

    Choose(1, dir.File("run.xls"));
    exporter.Export(destination, "", false, false);
    EXPECT_EQ(ReadFileBytes(dir.File("run (2).xls")), bytes);
    EXPECT_EQ(prompts.Messages().back().text, Written(dir.File("run (2).xls")));
    // A taken name without an extension gets both a number and .xls: "plain" becomes "plain
    // (1).xls".
    Choose(1, dir.File("plain"));
    exporter.Export(destination, "", false, false);
    EXPECT_EQ(ReadFileBytes(dir.File("plain (1).xls")), bytes);
    EXPECT_EQ(ReadFileBytes(dir.File("run.xls")), "old");
    EXPECT_EQ(ReadFileBytes(dir.File("run (1).xls")), "older");
    EXPECT_EQ(ReadFileBytes(dir.File("plain")), "kept");

    // The first export above created "run (2).xls", so the next free number is 3. A free name
    // comes back unchanged, whatever its extension.
    EXPECT_EQ(DataExporter::MakeFreeFileName(dir.File("run.xls")), dir.File("run (3).xls"));
    EXPECT_EQ(DataExporter::MakeFreeFileName(dir.File("new.xls")), dir.File("new.xls"));
    EXPECT_EQ(DataExporter::MakeFreeFileName(dir.File("run.xls.bak")), dir.File("run.xls.bak"));
}

TEST_F(DataExporterTest, TheClipboardGetsTheCompactTableAloneAndSilently) {
    // Exporters hold their text in Windows-1252, where é is one byte. The clipboard must receive
    // it converted back to UTF-8, while files get the bytes as they are.
    exporter.compact = TextEncoding::Utf8ToCp1252("Renée\t80,0\n");
    Choose(0, "");
    exporter.Export(destination, "x", true, true);
    EXPECT_TRUE(exporter.Exported);
    EXPECT_EQ(destination.clipboard, "Renée\t80,0\n");
    EXPECT_TRUE(prompts.Messages().empty());
    EXPECT_EQ(exporter.rawReads, 0);
}

TEST_F(DataExporterTest, CancelAndAnEmptyNameWriteNothing) {
    destination.choice = std::nullopt;
    exporter.Export(destination, "x", true, true);
    EXPECT_FALSE(exporter.Exported);

    // An empty name is not a cancel: Exported becomes true although nothing is written, and the
    // raw table is not even read. Only a missing choice leaves Exported false.
    Choose(3, "");
    exporter.Export(destination, "x", true, true);
    EXPECT_TRUE(exporter.Exported);
    EXPECT_EQ(exporter.rawReads, 0);

    EXPECT_TRUE(prompts.Messages().empty());
    EXPECT_FALSE(destination.clipboard);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(DataExporterTest, AFileThatCannotBeWrittenOrATextThatFailsIsReportedOnce) {
    // The parent folder does not exist, and Export must not create it.
    Choose(1, dir.File("missing folder/run.xls"));
    exporter.Export(destination, "x", true, true);
    EXPECT_FALSE(exporter.Exported);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    const std::string failed = TextCtrl::Instance().GetText("DataExporter", "_ExportFailed");
    // Calling rfind with position 0 tests for a prefix. The reason after the colon comes from
    // elsewhere and is left open.
    EXPECT_EQ(
        prompts.Messages().front().text.rfind(failed + " " + dir.File("missing folder/run.xls") + ": ", 0),
        0u);

    // An exception from the table is reported with its own text, without the "export failed"
    // prefix. No file may be left behind, not even an empty one.
    exporter.failure = "Analysis not done!";
    Choose(1, dir.File("run.xls"));
    exporter.Export(destination, "x", true, true);
    EXPECT_FALSE(exporter.Exported);
    ASSERT_EQ(prompts.Messages().size(), 2u);
    EXPECT_EQ(prompts.Messages().back().text, "Analysis not done!");
    EXPECT_FALSE(std::filesystem::exists(dir.File("run.xls")));
}
