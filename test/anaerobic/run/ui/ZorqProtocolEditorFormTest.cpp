// The anaerobic protocol editor and its bout editor over a real database file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

#include "anaerobic/run/ui/BrakeWeightInput.h"
#include "anaerobic/run/ui/ZorqEditBoutForm.h"
#include "anaerobic/run/ui/ZorqProtocolEditorForm.h"
#include "config/TextCtrl.h"
#include "exercise/frame/ui/RadioGroup.h"
#include "support/DataManagerFixture.h"
#include "support/TempDir.h"
#include "support/ui/ScriptedModalRunner.h"
#include "support/ui/WidgetShots.h"

namespace {

// Gives the tests a real database behind m, the English texts, and scripted answers for the
// dialogs an editor opens. Expected wording is looked up by key, so a changed translation does not
// break a test.
class ZorqProtocolEditor : public DataManagerFixture {
protected:
    void SetUp() override {
        DataManagerFixture::SetUp();
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    }
    static std::string Text(const char* key) {
        return TextCtrl::Instance().GetText("TesvalZorqProtocolEditorForm", key);
    }
    static QStringList Column(QTreeWidget* list, int column) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(column);
        return texts;
    }
    // Enters a weight the way a user does, through the fields and the Add button, so the editor's
    // own handlers run. 7 and 500 become a bout of 7.5.
    static void AddKg(TTesvalZorqProtocolEditorForm& editor, int kg, int grams) {
        editor.Weight()->WorkloadCSpinEdit()->setValue(kg);
        editor.Weight()->GramCSpinEdit()->setValue(grams);
        editor.AddBitBtn()->click();
    }
    static void Select(TTesvalZorqProtocolEditorForm& editor, int row) {
        QTreeWidgetItem* item = editor.BoutListView()->topLevelItem(row);
        // In Qt the current item and the selection are separate states, so both are set.
        editor.BoutListView()->setCurrentItem(item);
        item->setSelected(true);
    }
    // Stores a protocol and returns the manager's own entry, not the local p. Through this
    // reference a test sees whether an editor left the stored protocol alone or changed it. The
    // work time and start RPM of 0 lie below what the editor's fields accept, which the test of
    // the bounds uses.
    const CIxoTesvalZorqProtocol& Listed(int brakeType = 0, std::string creator = "Lab") {
        CIxoTesvalZorqProtocol p;
        p.SetName("Wingate");
        p.SetCreator(creator);
        p.BrakeWeights = {7.5, 8.0};
        p.SetBrakeType(brakeType);
        p.SetWorkTime(0);
        p.SetRPMForAutoStart(0);
        p.SetRestTime(20);
        p.SetRestType(1);
        p.SetStartType(2);
        m->AddZorqProtocol(p);
        return m->ZorqProtocols().back();
    }
    // Counts rows in the database itself, independent of the manager's list in memory.
    long long Rows() { return Int("SELECT COUNT(*) FROM TesvalZorqProtocol"); }

    ScriptedModalRunner modals;
};

}  // namespace

TEST_F(ZorqProtocolEditor, ANewProtocolNeedsANameAndABoutAndIsStoredAndListed) {
    // A null protocol opens the editor for a new one; a pointer to a listed protocol opens it for
    // editing.
    TTesvalZorqProtocolEditorForm editor(nullptr, nullptr, *m);
    EXPECT_FALSE(editor.SaveBitBtn()->isEnabled());
    editor.NameEdit()->setText("Sprints");
    EXPECT_FALSE(editor.SaveBitBtn()->isEnabled());
    AddKg(editor, 7, 500);
    EXPECT_TRUE(editor.SaveBitBtn()->isEnabled());
    // The bout is still there, so this shows that the name alone can block saving again after it
    // had been allowed.
    editor.NameEdit()->clear();
    EXPECT_FALSE(editor.SaveBitBtn()->isEnabled());
    editor.NameEdit()->setText("Sprints");

    editor.WeightRadioGroup()->Item(1)->click();
    EXPECT_EQ(editor.BoutListView()->headerItem()->text(1).toStdString(), Text("_BrakeWeightPerc"));
    EXPECT_EQ(Column(editor.BoutListView(), 1), (QStringList{"7,5"})) << "the numbers only change their unit";
    editor.Weight()->PercentageEdit()->setText("12,5");
    // Setting the text from code moves no focus, so the handler for leaving the field is called by
    // hand before Add takes the value.
    editor.Weight()->PercentageEditExit();
    editor.AddBitBtn()->click();
    EXPECT_EQ(editor.CountLabel()->text(), "2");
    editor.RestDurationCSpinEdit()->setValue(10);
    EXPECT_TRUE(editor.RestPedalCheckBox()->isEnabled());
    editor.RestPedalCheckBox()->setChecked(true);
    editor.StartTimerRadioGroup()->SetItemIndex(2);
    editor.RpmCSpinEdit()->setValue(90);

    editor.SaveBitBtn()->click();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.Questions().empty()) << "a new protocol is not asked about";
    ASSERT_EQ(m->ZorqProtocols().size(), 1u);
    const CIxoTesvalZorqProtocol& stored = m->ZorqProtocols().back();
    EXPECT_EQ(stored.Name, "Sprints");
    EXPECT_EQ(stored.BrakeWeights, (std::vector<double>{7.5, 12.5}));
    EXPECT_EQ(stored.BrakeType, 1);
    EXPECT_EQ(stored.RestTime, 10);
    EXPECT_EQ(stored.RestType, 1);
    EXPECT_EQ(stored.StartType, 2);
    EXPECT_EQ(stored.RPMForAutoStart, 90);
    // The test does not touch the duration field, so 30 is what the editor gives a new protocol by
    // itself.
    EXPECT_EQ(stored.WorkTime, 30);
    EXPECT_EQ(Rows(), 1);
}

TEST_F(ZorqProtocolEditor, TheGramArrowsCarryIntoTheKilograms) {
    TTesvalZorqProtocolEditorForm editor(nullptr, nullptr, *m);
    QSpinBox* kg = editor.Weight()->WorkloadCSpinEdit();
    QSpinBox* grams = editor.Weight()->GramCSpinEdit();
    struct Case {
        int kg, grams, step, kgAfter, gramsAfter;
    };
    // One step is 100 g. Down from 7 kg 0 g borrows a kilogram and gives 6 kg 900 g; up from 7 kg
    // 900 g carries and gives 8 kg 0 g. At 0 kg 0 g there is nothing to borrow, so both fields
    // stay.
    for (const Case& c : {Case{7, 0, -1, 6, 900}, Case{0, 0, -1, 0, 0}, Case{7, 900, 1, 8, 0}}) {
        kg->setValue(c.kg);
        grams->setValue(c.grams);
        grams->stepBy(c.step);
        EXPECT_EQ(kg->value(), c.kgAfter) << c.kg << "/" << c.grams;
        EXPECT_EQ(grams->value(), c.gramsAfter) << c.kg << "/" << c.grams;
    }
}

TEST_F(ZorqProtocolEditor, RemovingABoutRenumbersTheRest) {
    TTesvalZorqProtocolEditorForm editor(nullptr, nullptr, *m);
    for (int kg : {1, 2, 3, 4}) AddKg(editor, kg, 0);
    EXPECT_FALSE(editor.RemoveBitBtn()->isEnabled());
    Select(editor, 1);
    EXPECT_TRUE(editor.RemoveBitBtn()->isEnabled());
    EXPECT_TRUE(editor.UpdateBitBtn()->isEnabled());
    // Takes out the second bout, the one of 2 kg. The remaining rows are numbered 1 to 3 without a
    // gap, the protocol's weights follow the list, and no row is left selected, so Remove and
    // Update are disabled again.
    editor.RemoveBitBtn()->click();
    EXPECT_EQ(Column(editor.BoutListView(), 0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Column(editor.BoutListView(), 1), (QStringList{"1,0", "3,0", "4,0"}));
    EXPECT_EQ(editor.Protocol().BrakeWeights, (std::vector<double>{1, 3, 4}));
    EXPECT_EQ(editor.CountLabel()->text(), "3");
    EXPECT_FALSE(editor.RemoveBitBtn()->isEnabled());
    EXPECT_FALSE(editor.UpdateBitBtn()->isEnabled());
}

TEST_F(ZorqProtocolEditor, AnEditedProtocolShowsInItsFieldsAndSavesTheirBounds) {
    const CIxoTesvalZorqProtocol& listed = Listed();
    TTesvalZorqProtocolEditorForm editor(nullptr, &listed, *m);
    EXPECT_EQ(editor.NameEdit()->text(), "Wingate");
    EXPECT_EQ(Column(editor.BoutListView(), 1), (QStringList{"7,5", "8,0"}));
    // The protocol was stored with 0 for both values; the fields show 1, their lowest value.
    // Saving writes what the fields show, so the stored values become 1 although nobody edited
    // them.
    EXPECT_EQ(editor.RpmCSpinEdit()->value(), 1);
    EXPECT_EQ(editor.DurationCSpinEdit()->value(), 1);
    EXPECT_TRUE(editor.RestPedalCheckBox()->isChecked());
    EXPECT_EQ(editor.StartTimerRadioGroup()->ItemIndex(), 2);

    // The bout editor opens with its own values, not the bout's.
    modals.steps.push_back([](QDialog& dialog) {
        // The cast is unchecked and relies on this dialog being the one that Update opens; the
        // names in modals.shown confirm that afterwards. The step is queued before the click
        // because the dialog runs during it.
        auto& bout = static_cast<TTesvalZorqEditBoutForm&>(dialog);
        // The selected bout is 8.0, yet the kilogram field starts at 7.
        EXPECT_EQ(bout.Weight()->WorkloadCSpinEdit()->value(), 7);
        bout.Weight()->WorkloadCSpinEdit()->setValue(9);
        bout.Weight()->GramCSpinEdit()->setValue(0);
        bout.OKBitBtn()->click();
    });
    Select(editor, 1);
    editor.UpdateBitBtn()->click();
    EXPECT_EQ(modals.shown, std::vector<std::string>{"TesvalZorqEditBoutForm"});
    EXPECT_EQ(Column(editor.BoutListView(), 1), (QStringList{"7,5", "9,0"}));
    EXPECT_EQ(listed.BrakeWeights, (std::vector<double>{7.5, 8.0})) << "the editor works on a copy";

    editor.SaveBitBtn()->click();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(listed.BrakeWeights, (std::vector<double>{7.5, 9.0}));
    EXPECT_EQ(listed.RPMForAutoStart, 1);
    EXPECT_EQ(listed.WorkTime, 1);
    Open();
    // Read through m again rather than through listed, so that the check covers what was stored.
    EXPECT_EQ(m->ZorqProtocols().front().BrakeWeights, (std::vector<double>{7.5, 9.0}));
}

TEST_F(ZorqProtocolEditor, CloseDiscardsEveryEdit) {
    const CIxoTesvalZorqProtocol& listed = Listed();
    TTesvalZorqProtocolEditorForm editor(nullptr, &listed, *m);
    AddKg(editor, 10, 0);
    editor.NameEdit()->setText("Other");
    // Both a new bout and a new name are pending here, so the checks cover the list as well as a
    // plain field.
    editor.CloseBitBtn()->click();
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_EQ(listed.BrakeWeights, (std::vector<double>{7.5, 8.0}));
    EXPECT_EQ(listed.Name, "Wingate");
}

TEST_F(ZorqProtocolEditor, TheReservedCreatorIsRefusedAndAUsedProtocolIsAskedAbout) {
    const CIxoTesvalZorqProtocol& builtIn = Listed(0, "Tesval");
    {
        TTesvalZorqProtocolEditorForm editor(nullptr, &builtIn, *m);
        editor.NameEdit()->setText("Changed");
        // The window must be shown first; otherwise isVisible would be false whether or not Save
        // had closed it.
        editor.show();
        editor.SaveBitBtn()->click();
        EXPECT_TRUE(editor.isVisible()) << "the window stays open";
        EXPECT_EQ(prompts.Texts(), std::vector<std::string>{Text("_Reserved")});
        EXPECT_EQ(builtIn.Name, "Wingate");
    }
    {
        TTesvalZorqProtocolEditorForm fresh(nullptr, nullptr, *m);
        fresh.NameEdit()->setText("Mine");
        // The reserved name is refused for a new protocol too, when the user types it as the
        // creator. The one row counted below is the protocol stored at the start.
        fresh.CreatorEdit()->setText("Tesval");
        AddKg(fresh, 7, 0);
        fresh.SaveBitBtn()->click();
        EXPECT_EQ(Rows(), 1) << "nothing written";
    }

    const CIxoTesvalZorqProtocol& used = Listed();
    CIxoTesvalZorqTest test(eva);
    // A stored test that refers to the protocol is what makes it a used one. SetProtocol takes a
    // pointer to non-const, hence the cast.
    test.SetProtocol(const_cast<CIxoTesvalZorqProtocol*>(&used));
    ASSERT_NE(m->AddZorqTest(&test), nullptr);
    TTesvalZorqProtocolEditorForm editor(nullptr, &used, *m);
    editor.NameEdit()->setText("Renamed");
    editor.show();
    // The first Save is answered with Cancel and leaves the name as it was, the second with OK and
    // renames the protocol. The window has to survive the first answer for the second click to
    // work.
    prompts.ScriptOkCancel({false, true});
    editor.SaveBitBtn()->click();
    EXPECT_EQ(prompts.Questions().back().text, Text("_AreYouSure"));
    EXPECT_EQ(used.Name, "Wingate");
    editor.SaveBitBtn()->click();
    EXPECT_EQ(used.Name, "Renamed");
}

TEST_F(ZorqProtocolEditor, TheBoutEditorsPercentageFollowsItsArrowsAndRefusesNoNumber) {
    // Brake type 1 makes the dialog ask for a percentage of the body weight.
    TTesvalZorqEditBoutForm bout(nullptr, 1);
    BrakeWeightInput* weight = bout.Weight();
    EXPECT_EQ(weight->WeightTypeLabel()->text().toStdString(),
              TextCtrl::Instance().GetText("TesvalZorqEditBoutForm", "_BodyWeight"));
    weight->PercentageUpDown()->UpButton()->click();
    EXPECT_EQ(weight->PercentageEdit()->text(), "7,6");
    weight->PercentageEdit()->setText("abc");
    // Text that is no number blocks OK rather than being replaced; a valid number with a decimal
    // comma allows it again, and Value returns 9,5 as 9.5.
    EXPECT_FALSE(bout.OKBitBtn()->isEnabled());
    weight->PercentageEdit()->setText("9,5");
    EXPECT_TRUE(bout.OKBitBtn()->isEnabled());
    bout.OKBitBtn()->click();
    EXPECT_DOUBLE_EQ(bout.Value(), 9.5);
}

TEST_F(ZorqProtocolEditor, Screenshots) {
    const CIxoTesvalZorqProtocol& kg = Listed(0);
    const CIxoTesvalZorqProtocol& percent = Listed(1);
    // Both references are used after the second protocol was added, so they rely on the manager's
    // list keeping its entries in place as it grows.
    for (const auto* protocol : {&kg, &percent}) {
        TTesvalZorqProtocolEditorForm editor(nullptr, protocol, *m);
        const std::string name =
            protocol->BrakeType == 0 ? "zorq-protocol-editor-kg" : "zorq-protocol-editor-percent";
        // The message after EXPECT_TRUE is only built on failure, so front() is not called on an
        // empty list.
        for (const auto& shot : widget_shots::ShootAtFontSizes(editor, name))
            EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
    }
    for (int brakeType : {0, 1}) {
        TTesvalZorqEditBoutForm bout(nullptr, brakeType);
        for (const auto& shot :
             widget_shots::ShootAtFontSizes(bout, "zorq-edit-bout-" + std::to_string(brakeType)))
            EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
    }
}
