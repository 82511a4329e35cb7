/*
 * Stores a test of each kind in a fresh database and opens its analysis through the window
 * factory, checking that the window belonging to that kind appears. The store helpers return kind,
 * person and test ID as TestIds, which travel in a WindowContext to the factory. Run comes back
 * while the window is still open, so a test finds it among the top-level widgets and deletes it
 * itself. The data manager is shared by the whole process, and SetUp gives it a new database each
 * time.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "anaerobic/analysis/ZorqStoredTestSupport.h"
#include "app/ui/WindowFactory.h"
#include "base/DateTime.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/IxoDatabase_BDE.h"
#include "data/TestKindRecords.h"
#include "exercise/frame/ui/AnalysisWindowOf.h"
#include "support/TempDir.h"
#include "support/ui/AnalysisWindowFixture.h"
#include "support/ui/RunWindowHarness.h"

namespace {

// The process-wide data manager on a fresh file with Lund Eva in "Club", and the program's windows.
class StoredTestWindows : public ::testing::Test {
protected:
    void SetUp() override {
        TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml");
        auto database = std::make_unique<CIxoDatabase_BDE>("Ixo Database v.3.0");
        database->Open(dir.File("ixo.s3db"));
        GetDataManager()->SetDatabase(std::move(database));
        // The order is fixed: the person is built on the pointer AddGroup returns, and the stored
        // tests are built on eva.
        CIxoGroup group;
        group.Name = "Club";
        club = GetDataManager()->AddGroup(group);
        CIxoPerson person(club);
        person.LastName = "Lund";
        person.FirstName = "Eva";
        eva = GetDataManager()->AddPerson(person);
    }
    // A stored aerobic test of Eva's with a minute of samples.
    template <class Record>
    TestIds Store() {
        Record test(eva);
        test.Created = DateTime::EncodeDate(2024, 3, 1) + DateTime::EncodeTime(9, 30, 0);
        test.MaxHeartRate = 190;
        test.PersonWeight = 80.0;
        test.Recorded = 1;
        // Counts down and so appends 61 samples. The second field falls with s by whole division:
        // 106 at 60, 105 from 59 to 50, and 100 from 9 to 0.
        for (int s = 60; s >= 0; --s) test.Data.push_back({s, 100 + s / 10, 100, 0, 60});
        // EXPECT and not ASSERT, because a fatal assertion cannot leave a function that returns a
        // value.
        EXPECT_TRUE(StoreTestOfKind(*GetDataManager(), test));
        return {static_cast<int>(TestKindOf<Record>::kind), eva->ID, test.ID};
    }
    // A stored anaerobic test of Eva's: 10 s at a steady 100 rpm.
    TestIds StoreAnaerobic() {
        CIxoTesvalZorqTest zorq(eva);
        zorq.PersonWeight = 70'000;
        zorq.TestDuration = 10;
        zorq.BrakeWeight = 5'000;
        zorq.FlyWheelLog = zorq_test::ConstantLog(zorq_test::kSteadyInterval, 10);
        // The ID comes from the returned record, not from the local one. A null result is already
        // noted as a failure, and -1 then avoids reading through it.
        const CIxoTesvalZorqTest* cached = GetDataManager()->AddZorqTest(&zorq);
        EXPECT_NE(cached, nullptr);
        return {static_cast<int>(TestKind::Anaerobic), eva->ID, cached ? cached->ID : -1};
    }
    static QWidget* Shown(const char* name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) return w;
        return nullptr;
    }

    TempDir dir;
    FakeMainWindow main;
    WindowFactory windows;
    CIxoGroup* club = nullptr;
    CIxoPerson* eva = nullptr;
};

// The browser and the multi-ergometer test open a stored test's analysis by its
// kind: each kind reaches its own window through the program's entries.
TEST_F(StoredTestWindows, EveryKindOfTestOpensItsOwnAnalysisWindow) {
    // Braced initialisers run from left to right, so all the tests are stored here, before the
    // first window opens.
    const std::pair<TestIds, const char*> rows[] = {
        {Store<CIxoAstrand>(), "AstrandAnalyzeForm"},  {Store<CIxoWHO>(), "WHOAnalyzeForm"},
        {Store<CIxoYMCA>(), "YmcaAnalyzeForm"},        {Store<CIxoCustom>(), "CustomAnalyzeForm"},
        {Store<CIxoManual>(), "NewManualAnalyzeForm"}, {Store<CIxoPWC>(), "PWCAnalyzeForm"},
        {Store<CIxoRamp>(), "RampAnalyzeForm"},        {StoreAnaerobic(), "TesvalZorqBoutAnalysisForm"},
    };
    std::set<int> covered;
    for (const auto& [ids, name] : rows) {
        SCOPED_TRACE(name);
        covered.insert(ids.kind);
        WindowContext context;
        context.mainWindow = &main;
        context.test = ids;
        EXPECT_EQ(windows.Run(AppWindowOf(AnalysisWindowOf(static_cast<TestKind>(ids.kind))), context),
                  QDialog::Accepted);
        QWidget* shown = Shown(name);
        EXPECT_NE(shown, nullptr);
        // Keeps the window out of the next row's search; deleting null does nothing, so a failed
        // row does not stop the others.
        delete shown;
    }
    // Probes codes from 0 to the first one refused, which gives the number of kinds as long as the
    // codes have no gaps. That refused code then serves as the invalid kind that must throw.
    int kinds = 0;
    while (IsTestKind(kinds)) ++kinds;
    EXPECT_EQ(covered.size(), static_cast<size_t>(kinds)) << "a kind without its row";
    EXPECT_THROW(AnalysisWindowOf(static_cast<TestKind>(kinds)), std::invalid_argument);
}

TEST_F(StoredTestWindows, TheWingateEntryOpensItsOwnWindowWhichRecordsNothing) {
    WindowContext wingate;
    wingate.test = StoreAnaerobic();
    EXPECT_EQ(windows.Run(AppWindow::AnaerobicWingateAnalysis, wingate), QDialog::Accepted);
    QWidget* shown = Shown("TesvalZorqWingateAnalysisForm");
    ASSERT_NE(shown, nullptr);
    delete shown;
    // Neither storing the test nor opening this window may leave an entry among the last used
    // objects.
    EXPECT_TRUE(GetDataManager()->GetLastUsedObjects(1).empty());
}

}  // namespace
