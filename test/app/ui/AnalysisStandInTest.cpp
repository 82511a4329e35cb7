#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>

#include "anaerobic/analysis/ZorqStoredTestSupport.h"
#include "app/ui/AnalysisStandIn.h"
#include "app/ui/WindowFactory.h"
#include "base/DateTime.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/IxoDatabase_BDE.h"
#include "support/TempDir.h"

namespace {

// The process-wide data manager on a fresh file with Lund Eva in "Club" and one Astrand test of hers.
class AnalysisStandIns : public ::testing::Test {
protected:
    // Each step needs the one before: the database must be set before anything is added, the
    // person is made from the stored group and the test from the stored person. A fatal failure
    // here keeps the test body from running.
    void SetUp() override {
        TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml");
        auto database = std::make_unique<CIxoDatabase_BDE>("Ixo Database v.3.0");
        database->Open(dir.File("ixo.s3db"));
        GetDataManager()->SetDatabase(std::move(database));
        CIxoGroup group;
        group.Name = "Club";
        club = GetDataManager()->AddGroup(group);
        CIxoPerson person(club);
        person.LastName = "Lund";
        person.FirstName = "Eva";
        eva = GetDataManager()->AddPerson(person);
        CIxoAstrand test(eva);
        test.Created = DateTime::EncodeDate(2024, 3, 1) + DateTime::EncodeTime(9, 30, 0);
        ASSERT_TRUE(GetDataManager()->AddAstrandTest(&test, false));
        // Read after the test has been stored, since the tests look it up by this id.
        testId = test.ID;
        // The WHO window is real now; its stand-in still serves the windows not yet built.
        windows.RegisterAnalysis(AnalysisWindow::WHO, AnalysisStandIn(AnalysisWindow::WHO));
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "AnalysisStandIn") delete w;
    }
    QDialog* Open(AppWindow window, WindowContext& context) {
        EXPECT_EQ(windows.Run(window, context), QDialog::Accepted);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "AnalysisStandIn" && w->isVisible()) return static_cast<QDialog*>(w);
        return nullptr;
    }
    static std::vector<std::string> Lines(QDialog* dialog) {
        std::vector<std::string> lines;
        for (QLabel* label : dialog->findChildren<QLabel*>()) lines.push_back(label->text().toStdString());
        return lines;
    }
    static std::vector<std::pair<int, std::vector<int32_t>>> LastUsed(int type) {
        std::vector<std::pair<int, std::vector<int32_t>>> out;
        for (const CIxoLastObject* o : GetDataManager()->GetLastUsedObjects(type)) out.emplace_back(o->ReferenceID, o->Data);
        return out;
    }

    TempDir dir;
    WindowFactory windows;
    CIxoGroup* club = nullptr;
    CIxoPerson* eva = nullptr;
    int testId = -1;
};

TEST_F(AnalysisStandIns, ATestAnalysisIsModelessNamesTheTestAndRecordsIt) {
    WindowContext context;
    // The kind is Astrand although the WHO entry is run: the heading comes from the window
    // registered, the person and date from the stored test.
    context.test = {static_cast<int>(TestKind::Astrand), eva->ID, testId};
    // The QPointer turns null when the dialog is deleted, which the last check uses.
    QPointer<QDialog> dialog = Open(AppWindow::WhoAnalysis, context);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->isModal());
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
    const std::vector<std::string> lines = Lines(dialog);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
              (std::vector<std::string>{"WHO", "Lund Eva", "01.03.2024  09:30:00"}));
    // One entry with reference 0, whose data holds the test's id first and the person's second.
    EXPECT_EQ(LastUsed(1), (std::vector<std::pair<int, std::vector<int32_t>>>{{0, {testId, eva->ID}}}));
    dialog->close();
    // Closing only posts the deletion, and no event loop runs here to deliver it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialog);
}

TEST_F(AnalysisStandIns, TheWingateEntryOpensItsOwnWindowWhichRecordsNothing) {
    CIxoTesvalZorqTest zorq(eva);
    zorq.PersonWeight = 70'000;
    zorq.TestDuration = 10;
    zorq.BrakeWeight = 5'000;
    zorq.FlyWheelLog = zorq_test::ConstantLog(zorq_test::kSteadyInterval, 10);
    const CIxoTesvalZorqTest* cached = GetDataManager()->AddZorqTest(&zorq);
    ASSERT_NE(cached, nullptr);
    WindowContext wingate;
    wingate.test = {static_cast<int>(TestKind::Anaerobic), eva->ID, cached->ID};
    EXPECT_EQ(Open(AppWindow::AnaerobicWingateAnalysis, wingate), nullptr);
    QWidget* opened = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "TesvalZorqWingateAnalysisForm" && w->isVisible()) opened = w;
    ASSERT_NE(opened, nullptr);
    delete opened;
    EXPECT_TRUE(LastUsed(1).empty());
}

TEST_F(AnalysisStandIns, ATestThatIsGoneShowsNoRecord) {
    WindowContext context;
    // No test with id 999 was stored. The window still opens, with a placeholder where the
    // person's name would stand, and nothing is recorded.
    context.test = {static_cast<int>(TestKind::WHO), eva->ID, 999};
    QDialog* dialog = Open(AppWindow::WhoAnalysis, context);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Lines(dialog)[1], " - - - ");
    EXPECT_TRUE(LastUsed(1).empty());
}

}  // namespace
