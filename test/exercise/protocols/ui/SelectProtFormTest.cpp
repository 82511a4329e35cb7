#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "config/TextCtrl.h"
#include "data/IxoTests.h"
#include "exercise/protocols/CustomProtocolFile.h"
#include "exercise/protocols/ui/ProtocolBuilderForm.h"
#include "exercise/protocols/ui/SelectProtForm.h"
#include "support/DataManagerFixture.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/ScriptedFileDialogs.h"
#include "support/ui/WidgetShots.h"

namespace {

using Steps = std::vector<CIxoCustomProtocol::Step>;

class SelectProtFormTest : public DataManagerFixture {
protected:
    void SetUp() override {
        DataManagerFixture::SetUp();
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    }

    CIxoCustomProtocol* AddProtocol(const std::string& name, Steps steps = {{60, 100}, {60, 150}}) {
        CIxoCustomProtocol p;
        p.Name = name;
        p.Creator = "Sue";
        p.AdditionalInfo = "Warm up first";
        p.Steps = std::move(steps);
        EXPECT_TRUE(m->AddCustomProtocol(p));
        return &m->CustomProtocols().back();
    }
    void AddTestOf(CIxoCustomProtocol* protocol) {
        CIxoCustom test = NewTest<CIxoCustom>(eva, "custom");
        test.SetProtocol(protocol);
        ASSERT_TRUE(m->AddCustomTest(&test, true));
    }
    std::unique_ptr<TSelectProtForm> List() {
        auto form = std::make_unique<TSelectProtForm>(nullptr, main, *m);
        form->SetDialogRunner(dialogs.Runner());
        return form;
    }
    bool Enabled(TSelectProtForm& form, const char* name) { return form.Button(name)->isEnabled(); }
    static std::string T(const char* key) { return TextCtrl::Instance().GetText("SelectProtForm", key); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& p : m->CustomProtocols()) names.push_back(p.Name);
        return names;
    }
    std::string WriteFile(const std::string& name, const std::string& bytes) {
        const std::string path = dir.File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    FakeMainWindow main;
    DialogScript dialogs;
    ScriptedFileDialogs files;
};

constexpr const char* kSelectionButtons[] = {"RunBitBtn", "duplicateBitBtn", "EditBitBtn", "ExportBitBtn",
                                             "DeleteBitBtn"};

}  // namespace

TEST_F(SelectProtFormTest, ButtonsFollowTheSelectionAndWhetherATestUsesIt) {
    CIxoCustomProtocol* used = AddProtocol("Used");
    AddProtocol("Free");
    AddTestOf(used);
    auto form = List();
    ASSERT_EQ(form->Items()->rowCount(), 2);
    for (const char* name : kSelectionButtons) EXPECT_FALSE(Enabled(*form, name)) << name;
    for (const char* name : {"AddBitBtn", "ImportBitBtn", "CloseBitBtn"})
        EXPECT_TRUE(Enabled(*form, name)) << name;

    form->SelectProtocol(used->ID);
    EXPECT_EQ(form->ProtNameEdit()->text(), "Used");
    EXPECT_EQ(form->ProtInfoMemo()->toPlainText(), "Warm up first");
    for (const char* name : {"RunBitBtn", "duplicateBitBtn", "EditBitBtn", "ExportBitBtn"})
        EXPECT_TRUE(Enabled(*form, name)) << name;
    EXPECT_FALSE(Enabled(*form, "DeleteBitBtn"));

    std::string caption;
    bool readOnly = false;
    dialogs.On<TProtocolBuilderForm>([&](TProtocolBuilderForm& builder) {
        caption = builder.windowTitle().toStdString();
        readOnly = !builder.Button("SaveBitBtn")->isEnabled();
        return static_cast<int>(QDialog::Rejected);
    });
    form->EditBitBtnClick();
    EXPECT_EQ(caption, T("_ViewProtocol"));
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(form->ProtNameEdit()->text().isEmpty()) << "refreshed";

    form->SelectProtocol(m->CustomProtocols().back().ID);
    EXPECT_TRUE(Enabled(*form, "DeleteBitBtn"));
    prompts.ScriptYesNo({true});
    form->DeleteBitBtnClick();
    EXPECT_EQ(Names(), std::vector<std::string>{"Used"});
    EXPECT_EQ(form->Items()->rowCount(), 1);
}

TEST_F(SelectProtFormTest, SavingAnEditAddsANewProtocolBesideTheOriginal) {
    CIxoCustomProtocol* original = AddProtocol("Base");
    const double created = original->Created;
    const int id = original->ID;
    auto form = List();
    form->SelectProtocol(id);
    std::string caption;
    dialogs.On<TProtocolBuilderForm>([&](TProtocolBuilderForm& builder) {
        caption = builder.windowTitle().toStdString();
        builder.SelectRows(1, 1);
        builder.RemStepSpeedButtonClick();
        builder.SaveBitBtnClick();
        return builder.result();
    });
    form->EditBitBtnClick();
    EXPECT_EQ(caption, T("_EditViewProtocol"));
    ASSERT_EQ(m->CustomProtocols().size(), 2u);
    const CIxoCustomProtocol& first = m->CustomProtocols().front();
    const CIxoCustomProtocol& edited = m->CustomProtocols().back();
    EXPECT_EQ(first.ID, id);
    EXPECT_EQ(first.Steps, (Steps{{60, 100}, {60, 150}}));
    EXPECT_NE(edited.ID, id);
    EXPECT_EQ(edited.Name, "Base");
    EXPECT_EQ(edited.Steps, (Steps{{60, 100}}));
    EXPECT_GT(edited.Created, created);
    EXPECT_EQ(form->Items()->rowCount(), 2);
}

TEST_F(SelectProtFormTest, DuplicateAndImportTwiceAddProtocolsOfTheSameName) {
    const int id = AddProtocol("Twin")->ID;
    auto form = List();
    form->SelectProtocol(id);
    form->duplicateBitBtnClick();
    ASSERT_EQ(m->CustomProtocols().size(), 2u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Twin", "Twin"}));
    EXPECT_NE(m->CustomProtocols().back().ID, id);
    EXPECT_EQ(m->CustomProtocols().back().Steps, m->CustomProtocols().front().Steps);

    CustomProtocolFileContent content{"Imported", "Line 1\r\nLine 2", "Bo", 1, {{30, 40}}};
    const std::string path = WriteFile("in.R30", WriteProtocolFile(content));
    files.answers = {path, path};
    form->ImportBitBtnClick();
    form->ImportBitBtnClick();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Twin", "Twin", "Imported", "Imported"}));
    const CIxoCustomProtocol& imported = m->CustomProtocols().back();
    EXPECT_EQ(imported.Mode, 1);
    EXPECT_EQ(imported.AdditionalInfo, "Line 1\r\nLine 2");
    EXPECT_EQ(imported.Steps, (Steps{{30, 40}}));
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>(2, T("_ProtocolImportSuccesfull"))));
    ASSERT_EQ(files.titles.size(), 2u);
    EXPECT_EQ(files.titles[0], "Import Protocol");
    EXPECT_EQ(files.calls[0].filter, T("_ProtocolFiles") + " (*.R30)|*.R30");
    EXPECT_EQ(files.calls[0].defaultSuffix, "R30");
}

TEST_F(SelectProtFormTest, RefusedImportsAddNothingAndShowNoSuccess) {
    auto form = List();
    std::string bad = WriteProtocolFile({"X", "", "", 0, {}});
    bad[0] = 't';
    std::string damaged = WriteProtocolFile({"X", "", "", 0, {{1, 1}}}) + "abc";
    files.answers = {WriteFile("bad.R30", bad), WriteFile("damaged.R30", damaged), dir.File("missing.R30")};
    form->ImportBitBtnClick();
    form->ImportBitBtnClick();
    form->ImportBitBtnClick();
    EXPECT_EQ(prompts.Texts(),
              (std::vector<std::string>{T("_BadHeader"), T("_ErrorReading"), T("_ErrorReading")}));
    EXPECT_TRUE(m->CustomProtocols().empty());

    files.answers = {WriteFile("good.R30", WriteProtocolFile({"Good", "", "", 0, {{1, 1}}}))};
    ASSERT_EQ(Exec("PRAGMA query_only = 1"), SQLITE_OK);
    form->ImportBitBtnClick();
    EXPECT_TRUE(m->CustomProtocols().empty());
    ASSERT_FALSE(prompts.Texts().empty());
    EXPECT_EQ(prompts.Texts().back(), T("_ErrorSaving"));
    for (const std::string& text : prompts.Texts()) EXPECT_NE(text, T("_ProtocolImportSuccesfull"));
}

TEST_F(SelectProtFormTest, ExportProposesTheNameUpToAForbiddenCharacterAndAddsTheSuffix) {
    const int id = AddProtocol("A/B")->ID;
    auto form = List();
    form->SelectProtocol(id);
    const std::string typed = dir.File("x");
    files.answers = {typed};
    form->ExportBitBtnClick();
    ASSERT_EQ(files.proposals, std::vector<std::string>{"A"});
    EXPECT_EQ(files.titles, std::vector<std::string>{"Export Protocol"});
    EXPECT_EQ(files.calls[0].filter, T("_ProtocolFiles") + "(*.R30)|*.R30");
    const std::string written = ReadFile(typed + ".R30");
    EXPECT_EQ(written, WriteProtocolFile({"A/B", "Warm up first", "Sue", 0, {{60, 100}, {60, 150}}}));
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{T("_ProtocolExportSuccesfull")});

    const std::string nowhere = dir.File("no/such/folder/y.R30");
    files.answers = {nowhere};
    form->SelectProtocol(id);
    form->ExportBitBtnClick();
    EXPECT_EQ(prompts.Texts().back(), T("_ErrorExporting") + "\n" + nowhere + ": " + std::strerror(ENOENT));
}

// The list only chooses: its entry checks the ergometer and runs the test once
// the list's exec() has ended (CustomProtocolListTest).
TEST_F(SelectProtFormTest, RunEndsTheListWithACopyOfTheSelectedProtocol) {
    AddProtocol("Other");
    const int id = AddProtocol("Go")->ID;
    auto form = List();
    form->show();
    form->RunBitBtnClick();
    EXPECT_TRUE(form->isVisible()) << "nothing selected";
    EXPECT_FALSE(form->ChosenProtocol());

    form->SelectProtocol(id);
    form->RunBitBtnClick();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    ASSERT_TRUE(form->ChosenProtocol());
    EXPECT_EQ(form->ChosenProtocol()->ID, id);
    EXPECT_EQ(form->ChosenProtocol()->Steps, (Steps{{60, 100}, {60, 150}}));
    EXPECT_EQ(main.connectionChecks, 0);
}

TEST_F(SelectProtFormTest, CaptionsFitAtLargeFonts) {
    AddProtocol("Stairs");
    auto form = List();
    for (const auto& shot : widget_shots::ShootAtFontSizes(*form, "custom-protocol-list"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << (shot.clipped.empty() ? "" : shot.clipped.front());
}
