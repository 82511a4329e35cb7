// The files a user chooses and the program replaces (the Åstrand export, an
// exported protocol, a report's PDF) are written whole or not at all.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>

#include "base/ui/ReportPreviewForm.h"
#include "config/TextCtrl.h"
#include "exercise/astrand/ui/AstrandAnalyzeForm.h"
#include "exercise/protocols/CustomProtocolFile.h"
#include "exercise/protocols/ui/SelectProtForm.h"
#include "support/AnalyzeFixture.h"
#include "support/ChildProcess.h"
#include "support/ui/PdfPages.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/ScriptedFileDialogs.h"
#include "support/ui/ScriptedModalRunner.h"

namespace {

namespace fs = std::filesystem;

// A PDF names the second it was made in; nothing else differs between two writes.
std::string WithoutCreationDate(const std::string& bytes) {
    return std::regex_replace(bytes, std::regex(R"(/CreationDate \(D:[^)]*\))"), "");
}

std::set<std::string> FolderEntries(const std::string& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class ChosenFileWrites : public AnalyzeFixture {
protected:
    // One of the files, as the user asks for it.
    struct Writer {
        const char* what;
        // Writes the file to `path`; all the user is told, one text a line.
        std::function<std::string(const std::string& path)> write;
        std::string successText;  // "" where success goes without a word
    };

    void SetUp() override {
        AnalyzeFixture::SetUp();
        person.FirstName = "Eva";
        person.LastName = "Lund";
        astrand.Created = DateTime::EncodeDate(2024, 3, 1) + 0.4;
        astrand.Workload = 900;
        astrand.MaxHeartRate = 180;
        astrand.PersonWeight = 80.0;
        astrand.Recorded = 1;
        for (int s = 420; s >= 0; --s) astrand.Data.push_back({s, 100 + s % 50, 100, 0, 60});
        astrand.WorkloadInfo = std::vector<int32_t>(421, 900);
        analysis = std::make_unique<TAstrandAnalyzeForm>(astrand, true, &main, nullptr, *m);

        CIxoCustomProtocol protocol;
        protocol.Name = "Ramp";
        protocol.Creator = "Sue";
        protocol.Steps = {{60, 100}, {60, 150}, {60, 200}};
        ASSERT_TRUE(m->AddCustomProtocol(protocol));
        protocols = std::make_unique<TSelectProtForm>(nullptr, main, *m);
        protocols->SetDialogRunner(dialogs.Runner());
        protocols->SelectProtocol(m->CustomProtocols().back().ID);

        report::Report report("Report");
        for (int page = 1; page <= 2; ++page)
            report.AddPage().AddText({20, 20, 170, 12}, "Page " + std::to_string(page), 20, true);
        preview = std::make_unique<TReportPreviewForm>(nullptr, report);
    }
    void TearDown() override {
        preview.reset();
        protocols.reset();
        analysis.reset();
        AnalyzeFixture::TearDown();
    }

    std::string Told() const {
        std::string told;
        for (const std::string& text : prompts.Texts()) told += text + "\n";
        return told;
    }

    std::vector<Writer> Writers() {
        const TextCtrl& t = TextCtrl::Instance();
        return {
            {"the Åstrand export",
             [this](const std::string& path) {
                 files.answers = {path};
                 runner.steps = {[](QDialog& dialog) {
                     dialog.findChild<QGroupBox*>("ExportRadioGroup")
                         ->findChildren<QRadioButton*>()[1]
                         ->setChecked(true);
                     dialog.findChild<QPushButton*>("OkBitBtn")->click();
                 }};
                 const bool exported = analysis->CopyToClipboard();
                 // The main window's Export says so when the window answers true.
                 return Told() + (exported ? TextCtrl::Instance().GetText("TesvalMainForm", "_ExportDataDone") + "\n" : "");
             },
             t.GetText("TesvalMainForm", "_ExportDataDone")},
            {"an exported protocol",
             [this](const std::string& path) {
                 files.answers = {path};
                 protocols->ExportBitBtnClick();
                 return Told();
             },
             t.GetText("SelectProtForm", "_ProtocolExportSuccesfull")},
            {"a report's PDF",
             [this](const std::string& path) {
                 files.answers = {path};
                 preview->PrintPDFButtonClick();
                 return Told();
             },
             ""},
        };
    }

    CIxoAstrand astrand{&person};
    FakeMainWindow main;
    DialogScript dialogs;
    ScriptedFileDialogs files;
    ScriptedModalRunner runner;
    std::unique_ptr<TAstrandAnalyzeForm> analysis;
    std::unique_ptr<TSelectProtForm> protocols;
    std::unique_ptr<TReportPreviewForm> preview;
};

TEST_F(ChosenFileWrites, AFailedWriteNamesFileAndReasonAndLeavesTheOlderFileAsItWas) {
    const std::string older = "the older file of that name\n";
    struct Failure {
        const char* what;
        ChildSetup child;
        bool childMayWriteFolder;
        int reason;
    };
    // Every file is longer than the child's size limit; the older file itself
    // may be written, only a new file beside it is refused.
    const Failure failures[] = {
        {"a write that fails part-way", {.fileSizeLimit = kChildFileSizeLimit}, true, EFBIG},
        {"a folder without write permission", {.user = UnprivilegedUser()}, false, EACCES},
    };
    for (const Writer& writer : Writers())
        for (const Failure& failure : failures) {
            SCOPED_TRACE(std::string(writer.what) + ", " + failure.what);
            const std::string folder = dir.File("chosen");
            fs::create_directory(folder);
            const std::string path = folder + "/out.file";
            WriteFileBytes(path, older);
            fs::permissions(path, fs::perms(0666));
            std::string told;
            {
                FolderForChild open(folder, failure.childMayWriteFolder);
                const ChildOutcome written = RunInChild(failure.child, [&] {
                    prompts.Clear();
                    return writer.write(path);
                });
                told = written.text;
            }
            EXPECT_NE(told.find(path), std::string::npos) << told;
            EXPECT_NE(told.find(std::strerror(failure.reason)), std::string::npos) << told;
            if (!writer.successText.empty()) {
                EXPECT_EQ(told.find(writer.successText), std::string::npos) << told;
            }
            EXPECT_TRUE(ReadFileBytes(path) == older) << "the older file is not as it was";
            EXPECT_EQ(FolderEntries(folder), std::set<std::string>{"out.file"}) << "no temporary file is left";
            fs::remove_all(folder);
        }
}

TEST_F(ChosenFileWrites, ASuccessfulWriteOverAnOlderFileGivesTheBytesOfANewOne) {
    for (const Writer& writer : Writers()) {
        SCOPED_TRACE(writer.what);
        const std::string fresh = dir.File("fresh.file");
        const std::string replaced = dir.File("replaced.file");
        WriteFileBytes(replaced, "the older file of that name\n");
        prompts.Clear();
        const std::string toldFresh = writer.write(fresh);
        prompts.Clear();
        EXPECT_EQ(writer.write(replaced), toldFresh);
        EXPECT_EQ(toldFresh, writer.successText.empty() ? "" : writer.successText + "\n");
        EXPECT_TRUE(WithoutCreationDate(ReadFileBytes(replaced)) == WithoutCreationDate(ReadFileBytes(fresh)));
        EXPECT_GT(ReadFileBytes(fresh).size(), static_cast<size_t>(kChildFileSizeLimit)) << "what the failures write";
        fs::remove(fresh);
        fs::remove(replaced);
    }
}

}  // namespace
