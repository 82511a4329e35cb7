// The user manual that Help opens: a PDF the build makes beside the program
// from docs/manual/.
#include <QTextBlock>
#include <QTextDocument>
#include <filesystem>

#include "MainFormFixture.h"
#include "support/ui/PdfPages.h"

namespace {

// The folder the build puts the program in, which is where this test runs from.
std::string BuiltProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
}

std::vector<std::string> SectionTitles(const std::string& markdown) {
    QTextDocument document;
    document.setMarkdown(QString::fromStdString(markdown));
    std::vector<std::string> titles;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() == 2) titles.push_back(block.text().toStdString());
    return titles;
}

TEST(UserManual, TheBuildPutsAPdfOfEverySectionBesideTheProgram) {
    EXPECT_EQ(
        SectionTitles(ReadFileBytes(SourceDir() + "/docs/manual/manual.md")),
        (std::vector<std::string>{
            "First start and where your data lives", "Groups and persons", "Connecting the ergometer",
            "Tests on the ergometer", "Analyses", "Reports and PDF files", "Comparisons",
            "Synchronisation and importing an old database", "Trying the program without an ergometer"}));
    EXPECT_GE(pdf_pages::Count(BuiltProgramFolder() + "Tesval Manual.pdf"), 2);
}

class HelpContents : public MainFormFixture {
protected:
    ScopedEnv builtProgram_{"TESVAL_PROGRAM_DIR", BuiltProgramFolder()};
};

TEST_F(HelpContents, OpensTheShippedManual) {
    Activate("HelpContentsItem");
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], BuiltProgramFolder() + "Tesval Manual.pdf");
    EXPECT_GE(pdf_pages::Count(shell.opened[0]), 2);
    EXPECT_TRUE(ui.boxes.empty());
}

}  // namespace
