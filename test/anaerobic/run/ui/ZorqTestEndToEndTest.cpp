// The anaerobic test from the main window's command to the stored test: the
// protocol selection, the run window over the simulated sprint ergometer on a
// pseudo-terminal, the test information and a real database file read back
// by a fresh data manager.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>
#include <atomic>

#include "anaerobic/run/ZorqTestController.h"
#include "anaerobic/run/ui/ZorqProtocolSelectionForm.h"
#include "anaerobic/run/ui/ZorqTestForm.h"
#include "app/ui/WindowFactory.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/TestKind.h"
#include "ergosim/SprintStream.h"
#include "exercise/frame/ui/AnalysisOpeners.h"
#include "exercise/frame/ui/NewTestInfoForm.h"
#include "support/HandFiredTimers.h"
#include "support/OpenDatabase.h"
#include "support/RecordingPrompts.h"
#include "support/ScopedFactoryCreators.h"
#include "support/ScopedSettings.h"
#include "support/SimulatedPort.h"
#include "support/TempDir.h"
#include "support/ui/EventWait.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/ScriptedModalRunner.h"

using namespace std::chrono_literals;

namespace {

// The program's data manager over a file of the test's for the scope.
class ProgramDatabase {
public:
    // Opens the file and hands it to the one data manager the whole program shares, so the windows
    // run below read and write this file without being told of it.
    ProgramDatabase(const std::string& path, RecordingPrompts& prompts) {
        GetDataManager()->SetDatabase(OpenDatabase(path, prompts));
    }
    // Puts an in-memory database in the file's place, so the program's manager has left the file
    // before the test reads it back. The replacement stays installed after this object is gone, so
    // the recorder it was opened with is static.
    ~ProgramDatabase() {
        static RecordingPrompts quiet;
        GetDataManager()->SetDatabase(OpenDatabase(":memory:", quiet));
    }
};

// The program's bike link, counting the heart beats it has read since the
// last start event: a bout's log holds what was read before it ended.
class BeatCountingLink : public BikeInterface {
public:
    // Owns the wrapped link but only refers to the counter, which must outlive it. The counter is
    // atomic because the test polls it while the link may be read on another thread.
    BeatCountingLink(std::unique_ptr<BikeInterface> link, std::atomic<int>& beats)
        : link_(std::move(link)), beats_(beats) {}
    std::uint8_t ReadByte() override {
        const std::uint8_t byte = link_->ReadByte();
        // A start event sets the count back to zero, so the beats of an earlier bout or of the
        // speeding up do not count: beat, beat, event, beat leaves 1.
        if (byte == ergosim::SprintStream::kEvent) beats_ = 0;
        if (byte == ergosim::SprintStream::kBeat) ++beats_;
        return byte;
    }
    bool DropLoad() override { return link_->DropLoad(); }
    bool LinkFailed() const override { return link_->LinkFailed(); }

private:
    std::unique_ptr<BikeInterface> link_;
    std::atomic<int>& beats_;
};

}  // namespace

TEST(ZorqTestEndToEnd, TheMainWindowsCommandRunsAndStoresATwoBoutTest) {
    ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    ScopedSettings keepSettings;
    Settings::Instance().SamplingVariable = 2692;
    Settings::Instance().SetComPort(5);
    RecordingPrompts prompts;
    TempDir dir;
    const std::string path = dir.File("sprint.s3db");
    SimulatedPort port(*ergosim::Profile::Named("sprint"));
    // The flywheel stands still at first and then goes to 130 rpm, past the 80 rpm at which the
    // protocol below starts a bout by itself.
    port.sim.ScriptCadence({{0ms, 0}, {300ms, 130}});
    // At 150 beats a minute one beat comes every 400 ms, so the four beats awaited in each bout
    // take about 1.6 s of real time.
    port.sim.SetHeartRate(150);

    // Kept outside the block below, because the check of the stored file compares with them after
    // the program's database has been let go.
    int personId = 0, protocolId = 0;
    TestIds analysed;
    {
        // Declared first in the block and so destroyed last, after the windows' factory, the
        // scripted dialogs and the replaced creators.
        ProgramDatabase database(path, prompts);
        CIxoBDataManager& data = *GetDataManager();
        CIxoGroup group;
        group.SetName("Club");
        CIxoPerson person(data.AddGroup(group));
        person.SetLastName("Lund");
        person.SetFirstName("Eva");
        // The person's weight is a thousand times the figure in the test settings, 80000 against
        // 80.0; the stored test is expected to carry the larger one.
        person.SetWeight(80000);
        CIxoPerson* eva = data.AddPerson(person);
        personId = eva->ID;
        CIxoTesvalZorqTestSettings settings(eva);
        settings.SetPersonWeight(80.0);
        ASSERT_TRUE(data.AddZorqTestSettings(&settings));
        CIxoTesvalZorqProtocol protocol;
        protocol.SetName("Two sprints");
        protocol.SetCreator("Lab");
        // With a person of 80.0 a brake weight of 7.5 becomes 80 * 7.5 / 100 = 6.0, the value each
        // stored bout must show.
        protocol.BrakeWeights = {7.5, 7.5};
        protocol.SetBrakeType(1);
        protocol.SetWorkTime(3);
        protocol.SetRestTime(2);
        protocol.SetStartType(2);
        protocol.SetRPMForAutoStart(80);
        protocolId = data.AddZorqProtocol(protocol).ID;

        HandFiredTimers boutTicks;
        std::atomic<int> beatsSinceStart{0};
        SystemFactory::Creators counting = SystemFactory::Instance().GetCreators();
        // The init capture copies the real creator before the assignment replaces it. Captured by
        // reference, the new creator would call itself without end.
        counting.bikeInterface = [&, real = counting.bikeInterface] {
            return std::make_unique<BeatCountingLink>(real(), beatsSinceStart);
        };
        ScopedFactoryCreators countBeats(counting);
        // Stands in for the analysis window: it notes which test was to be opened and returns no
        // widget, so nothing is left to close.
        analysis_openers::Install(AnalysisWindow::AnaerobicBouts,
                                  [&](const TestIds& ids, bool, MainWindowAccess*) -> QWidget* {
                                      analysed = ids;
                                      return nullptr;
                                  });
        ScriptedModalRunner modals;
        // The steps answer the modal dialogs in the order they appear. Each casts to a reference,
        // so a dialog of another type throws std::bad_cast instead of being driven wrongly.
        modals.steps.push_back([&](QDialog& dialog) {
            auto& selection = dynamic_cast<TTesvalZorqProtocolSelectionForm&>(dialog);
            // Only one protocol was stored, so the first item is the one whose ID is checked at
            // the end.
            selection.ProtocolListView()->setCurrentItem(selection.ProtocolListView()->topLevelItem(0));
            selection.ContinueBitBtn()->click();
        });
        modals.steps.push_back([&](QDialog& dialog) {
            auto& run = dynamic_cast<TTesvalZorqTestForm&>(dialog);
            // A failed ASSERT in this lambda leaves only this step; the checks after the command
            // still run.
            ASSERT_TRUE(ProcessEventsUntil([&] { return run.StartBitBtn()->isEnabled(); }));
            run.StartBitBtn()->click();
            for (int bout = 0; bout < 2; ++bout) {
                SCOPED_TRACE(bout);
                // The simulator speeds up, the load drops at 80 rpm and its start event times the bout.
                ASSERT_TRUE(ProcessEventsUntil([&] { return run.Controller().State() == Running; }, 20000));
                // The formatter needs three beats after the start; the fourth's packet follows the third's.
                ASSERT_TRUE(ProcessEventsUntil([&] { return beatsSinceStart >= 4; }, 20000));
                // Three ticks by hand make up the work time of 3 seconds, so the bout cannot end
                // before its beats have been read.
                for (int second = 0; second < 3; ++second) boutTicks.Tick();
                // Only the first bout is followed by another: after its rest of 2 seconds the
                // controller arms again. After the second, the enabled Analysis button marks the
                // end.
                if (bout == 0) {
                    ASSERT_TRUE(ProcessEventsUntil([&] { return run.Controller().State() == Armed; }, 20000));
                }
            }
            ASSERT_TRUE(ProcessEventsUntil([&] { return run.AnalysisBitBtn()->isEnabled(); }, 20000));
            run.AnalysisBitBtn()->click();
        });
        modals.steps.push_back([](QDialog& dialog) {
            auto& info = dynamic_cast<TNewTestInfoForm&>(dialog);
            info.SupervisorEdit()->setText("Sue");
            info.accept();
        });

        FakeMainWindow mainWindow;
        WindowFactory factory;
        WindowContext context = mainWindow.Context();
        context.person = eva;
        // The three dialogs run inside this call, which returns only when the run window is done;
        // the steps, the opener and the creators must therefore be in place before it.
        EXPECT_EQ(factory.Run(AppWindow::AnaerobicTest, context), QDialog::Accepted);
        // Takes the opener away again, since its lambda refers to variables of this test.
        analysis_openers::Install(AnalysisWindow::AnaerobicBouts, {});
        // A message shown on the way fails the test with its text, which says more than a wrong
        // count.
        for (const auto& message : prompts.Messages()) ADD_FAILURE() << "message: " << message.text;
        EXPECT_EQ(modals.shown, (std::vector<std::string>{"TesvalZorqProtocolSelectionForm",
                                                          "TesvalZorqTestForm", "NewTestInfoForm"}));
        EXPECT_EQ(analysed.kind, static_cast<int>(TestKind::Anaerobic));
        EXPECT_EQ(analysed.personId, personId);
        EXPECT_GT(analysed.testId, 0);
    }

    const std::string wire = port.sim.ReceivedBytes();
    EXPECT_EQ(std::count(wire.begin(), wire.end(), '\r'), static_cast<long>(wire.size()))
        << "only CR on the wire";
    const std::vector<std::uint32_t> events = port.sim.Sprint()->EventStamps();
    ASSERT_GE(events.size(), 2u);

    RecordingPrompts quiet;
    // A second manager on the same path knows only what was written to the file, not the objects
    // the run left in memory.
    CIxoBDataManager fresh(OpenDatabase(path, quiet));
    CIxoPerson* eva = fresh.FindPersonById(personId);
    ASSERT_NE(eva, nullptr);
    std::list<CIxoTesvalZorqTest>& tests = fresh.GetZorqTests(eva);
    ASSERT_EQ(tests.size(), 1u);
    CIxoTesvalZorqTest* test = &tests.front();
    EXPECT_EQ(test->ID, analysed.testId);
    EXPECT_EQ(test->PersonWeight, 80000.0);
    EXPECT_EQ(test->Supervisor, "Sue");
    ASSERT_TRUE(fresh.LoadZorqBouts(*test));
    ASSERT_EQ(test->BoutCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const CIxoTesvalZorqBout& bout = test->Bouts()[i];
        EXPECT_DOUBLE_EQ(bout.BrakeWeight, 6.0);
        // In the log a -1 is followed by the stamp of the start event, as in -1, 5120 for a start
        // at 5120. The two assertions guard the read of that next entry when the marker is absent
        // or stands last.
        const auto marker = std::find(bout.FlyWheelLog.begin(), bout.FlyWheelLog.end(), -1);
        ASSERT_NE(marker, bout.FlyWheelLog.end()) << i;
        ASSERT_NE(marker + 1, bout.FlyWheelLog.end()) << i;
        EXPECT_NE(std::find(events.begin(), events.end(), static_cast<std::uint32_t>(*(marker + 1))),
                  events.end())
            << "bout " << i << " starts at a start event of the simulator";
    }
    // A test read back without its protocol counts as ID 0 here, so a null pointer is not
    // followed.
    EXPECT_EQ(test->Protocol ? test->Protocol->ID : 0, protocolId);
}
