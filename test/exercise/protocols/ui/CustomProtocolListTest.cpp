// The custom protocols' entry as the main window runs it: the list's own
// exec() ends with the chosen protocol, the entry checks the ergometer and
// runs the test, and a new exec() shows the list again.
#include <gtest/gtest.h>

#include <vector>

#include "exercise/protocols/ui/CustomProtocolWindows.h"
#include "exercise/protocols/ui/SelectProtForm.h"
#include "support/ui/ModalSteps.h"
#include "support/ui/RunWindowSurroundings.h"
#include "support/ui/WindowSystemInput.h"

namespace {

class CustomProtocolList : public RunWindowSurroundings {
protected:
    void SetUp() override {
        RunWindowSurroundings::SetUp();
        AddPerson({});
        for (const char* name : {"Stairs", "Ramp"}) {
            CIxoCustomProtocol protocol;
            protocol.Name = name;
            protocol.Creator = "Sue";
            protocol.Steps = {{60, 100}, {60, 150}};
            ASSERT_TRUE(GetDataManager()->AddCustomProtocol(protocol));
        }
        rampId = GetDataManager()->CustomProtocols().back().ID;
    }
    void CloseWindow() override {}

    // Runs the entry with a run window that notes the protocol and answers `runResult`.
    int RunList() {
        WindowContext context = main.Context();
        return RunCustomProtocolList(context, [this](WindowContext& run, const CIxoCustomProtocol& protocol) {
            runs.push_back(protocol.ID);
            EXPECT_EQ(run.person, main.person);
            return runResult;
        });
    }
    void ClickRun(TSelectProtForm& list) {
        list.SelectProtocol(rampId);
        ASSERT_TRUE(ClickReaches(*list.Button("RunBitBtn")));
    }
    // What a refreshed list shows: nothing selected, nothing to run.
    static void ExpectRefreshed(TSelectProtForm& list) {
        EXPECT_TRUE(list.ProtListView()->selectionModel()->selectedIndexes().isEmpty());
        EXPECT_TRUE(list.ProtNameEdit()->text().isEmpty());
        EXPECT_TRUE(list.ProtCreatorEdit()->text().isEmpty());
        EXPECT_TRUE(list.ProtInfoMemo()->toPlainText().isEmpty());
        EXPECT_FALSE(list.Button("RunBitBtn")->isEnabled());
    }

    int rampId = -1;
    int runResult = QDialog::Rejected;
    std::vector<int> runs;
    ModalSteps user;
};

}  // namespace

// Without an ergometer the run window is not opened and the list comes back
// as the user left it; with one, the list comes back refreshed after the run.
TEST_F(CustomProtocolList, RunChecksTheConnectionFirst) {
    main.ergometerAnswers = false;
    user.Then<TSelectProtForm>([&](TSelectProtForm& list) { ClickRun(list); });
    user.Then<TSelectProtForm>([&](TSelectProtForm& list) {
        EXPECT_EQ(main.connectionChecks, 1);
        EXPECT_TRUE(runs.empty());
        EXPECT_EQ(list.ProtNameEdit()->text(), "Ramp") << "still selected";
        main.ergometerAnswers = true;
        ASSERT_TRUE(ClickReaches(*list.Button("RunBitBtn")));
    });
    user.Then<TSelectProtForm>([&](TSelectProtForm& list) {
        EXPECT_EQ(main.connectionChecks, 2);
        EXPECT_EQ(runs, std::vector<int>{rampId});
        ExpectRefreshed(list);
        ASSERT_TRUE(ClickReaches(*list.Button("CloseBitBtn")));
    });
    EXPECT_EQ(RunList(), QDialog::Rejected);
    EXPECT_EQ(user.Left(), 0u);
}

// A run window closed with OK (its Analyze) ends the list: it does not come back.
TEST_F(CustomProtocolList, ARunWindowClosedWithOkEndsTheList) {
    runResult = QDialog::Accepted;
    user.Then<TSelectProtForm>([&](TSelectProtForm& list) { ClickRun(list); });
    EXPECT_EQ(RunList(), QDialog::Accepted);
    EXPECT_EQ(user.Taken(), 1);
    EXPECT_EQ(runs, std::vector<int>{rampId});
    EXPECT_EQ(main.connectionChecks, 1);
}
