#include <gtest/gtest.h>

#include <QTest>

#include "config/TextCtrl.h"
#include "data/IxoProtocols.h"
#include "data/IxoTests.h"
#include "exercise/protocols/ui/RampProtocolListModel.h"
#include "exercise/protocols/ui/SelectRampForm.h"
#include "support/DataManagerFixture.h"
#include "support/ScriptedUiServices.h"
#include "support/ui/WidgetShots.h"

namespace {

class SelectRampFormTest : public DataManagerFixture {
protected:
    void SetUp() override {
        DataManagerFixture::SetUp();
        TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml");
    }

    CIxoRampProtocol* AddProtocol(const std::string& name, int mode = 0) {
        CIxoRampProtocol p;
        p.Name = name;
        p.Creator = "Sue";
        p.AdditionalInfo = "For beginners";
        p.Mode = mode;
        p.StartWorkload = 35;
        p.StepWorkload = 10;
        p.StepDuration = 60;
        p.Cooldown = true;
        p.CooldownWorkload = 50;
        p.CooldownDuration = 120;
        EXPECT_TRUE(m->AddRampProtocol(p));
        return &m->RampProtocols().back();
    }
    void AddTestOf(CIxoPerson* person, CIxoRampProtocol* protocol) {
        CIxoRamp test = NewTest<CIxoRamp>(person, "ramp");
        test.SetProtocol(protocol);
        ASSERT_TRUE(m->AddRampTest(&test, true));
    }
    std::unique_ptr<TSelectRampForm> List(bool showRun = true) {
        auto form = std::make_unique<TSelectRampForm>(nullptr, showRun, ui, *m);
        form->SetEditorRunner([this](QWidget*, CIxoRampProtocol* p) { edited.push_back(p); });
        return form;
    }
    static QString Cell(TSelectRampForm& form, int row, int column) {
        return form.Model()->index(row, column).data().toString();
    }
    static void Select(TSelectRampForm& form, int row) {
        form.ContentsDrawTree()->setCurrentIndex(form.Model()->index(row, 0));
    }

    ScriptedUiServices ui;
    std::vector<CIxoRampProtocol*> edited;
};

}  // namespace

TEST_F(SelectRampFormTest, WithoutAProtocolOnlyCreateAndCloseWork) {
    auto form = List();
    form->show();
    EXPECT_EQ(form->Model()->rowCount(), 0);
    for (QPushButton* b : {form->RunBitBtn(), form->EditBitBtn(), form->DeleteBitBtn()}) EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(form->AddBitBtn()->isEnabled());
    form->AddBitBtnClick();
    EXPECT_EQ(edited, std::vector<CIxoRampProtocol*>{nullptr});
}

TEST_F(SelectRampFormTest, WithoutRunThePanelLosesTheButtonsRoomAtItsTop) {
    AddProtocol("Ramp");
    auto withRun = List(true);
    auto without = List(false);
    withRun->show();
    without->show();
    const QSize size = withRun->size().expandedTo(without->size());
    withRun->resize(size);
    without->resize(size);
    QApplication::processEvents();
    EXPECT_FALSE(without->RunBitBtn()->isVisible());
    const int room = withRun->RunBitBtn()->height() + 7;
    const QRect a = withRun->ButtonPanel()->geometry();
    const QRect b = without->ButtonPanel()->geometry();
    EXPECT_EQ(a.height() - b.height(), room);
    EXPECT_EQ(b.top() - a.top(), room);
    EXPECT_EQ(a.bottom(), b.bottom());
}

TEST_F(SelectRampFormTest, CellsShowThePhasesInWattsAndTheTestsOfAllPersons) {
    CIxoRampProtocol* ramp = AddProtocol("Ramp");
    AddProtocol("Heavy", 1);
    CIxoPerson* olle = AddPerson(club, "Berg");
    AddTestOf(eva, ramp);
    AddTestOf(olle, ramp);
    auto form = List();
    ASSERT_EQ(form->Model()->rowCount(), 2);
    const QStringList ramp0 = {"Ramp", "2", "Off", "10 W / 60 s", "50 W / 120 s"};
    const QStringList heavy = {"Heavy", "0", "Off", "10 W / 60 s", "50 W / 120 s"};
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(Cell(*form, 0, column), ramp0[column]) << column;
        EXPECT_EQ(Cell(*form, 1, column), heavy[column]) << column << ": a kpm/min protocol still shows W";
    }
    EXPECT_EQ(form->Model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Tests");
}

TEST_F(SelectRampFormTest, SelectionFillsTheInfoAndEnablesTheRowCommands) {
    AddProtocol("Ramp");
    auto form = List();
    form->show();
    Select(*form, 0);
    EXPECT_EQ(form->ProtNameEdit()->text(), "Ramp");
    EXPECT_EQ(form->ProtCreatorEdit()->text(), "Sue");
    EXPECT_EQ(form->ProtInfoMemo()->toPlainText(), "For beginners");
    for (QPushButton* b : {form->RunBitBtn(), form->EditBitBtn(), form->DeleteBitBtn()}) EXPECT_TRUE(b->isEnabled());
    form->ContentsDrawTree()->clearSelection();
    EXPECT_TRUE(form->ProtNameEdit()->text().isEmpty());
    EXPECT_FALSE(form->RunBitBtn()->isEnabled());
}

TEST_F(SelectRampFormTest, EditShowsTheChangedProtocolWithoutRebuilding) {
    CIxoRampProtocol* ramp = AddProtocol("Ramp");
    auto form = List();
    form->SetEditorRunner([&](QWidget*, CIxoRampProtocol* p) {
        edited.push_back(p);
        p->Name = "Renamed";
    });
    Select(*form, 0);
    form->EditBitBtnClick();
    EXPECT_EQ(edited, std::vector<CIxoRampProtocol*>{ramp}) << "the editor gets the cached protocol";
    EXPECT_EQ(Cell(*form, 0, 0), "Renamed");
    EXPECT_EQ(form->ProtNameEdit()->text(), "Renamed");
}

TEST_F(SelectRampFormTest, DeleteAsksAndOnlyYesRemoves) {
    CIxoRampProtocol* ramp = AddProtocol("Ramp");
    AddTestOf(eva, ramp);
    auto form = List();
    Select(*form, 0);
    ui.yesNoAnswers = {false};
    form->DeleteBitBtnClick();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, TextCtrl::Instance().GetText("SelectRampForm", "_RemoveProtocol"));
    EXPECT_EQ(ui.boxes[0].caption, "Remove Protocol");
    EXPECT_EQ(m->RampProtocols().size(), 1u);
    EXPECT_EQ(form->Model()->rowCount(), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60RampProtocols"), 1);

    const int id = ramp->ID;
    ui.yesNoAnswers = {true};
    form->DeleteBitBtnClick();
    EXPECT_TRUE(m->RampProtocols().empty());
    EXPECT_EQ(form->Model()->rowCount(), 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60RampProtocols"), 0);
    EXPECT_EQ(Int("SELECT ProtocolID FROM TesvalR60RampTests"), id) << "its tests keep the protocol's ID";
}

TEST_F(SelectRampFormTest, RunAndDoubleClickChooseTheFocusedProtocol) {
    AddProtocol("Ramp");
    CIxoRampProtocol* heavy = AddProtocol("Heavy");
    for (bool doubleClick : {false, true}) {
        auto form = List();
        Select(*form, 1);
        if (doubleClick)
            form->ContentsDrawTreeDblClick();
        else
            form->RunBitBtnClick();
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_EQ(form->ChosenProtocol(), heavy);
    }
    auto closed = List();
    closed->findChild<QPushButton*>("CloseBitBtn")->click();
    EXPECT_EQ(closed->result(), QDialog::Rejected);
    EXPECT_EQ(closed->ChosenProtocol(), nullptr);
}

TEST_F(SelectRampFormTest, Screenshots) {
    AddProtocol("Ramp");
    auto form = List();
    Select(*form, 0);
    for (const auto& shot : widget_shots::ShootAtFontSizes(*form, "select-ramp"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
}
