// The General Information page the Wingate and repeated-sprint windows share
// shows each window's own captions, from that window's language section, in
// either units, and greys its boxes where that window did.
#include "anaerobic/analysis/ui/ZorqGeneralPage.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <algorithm>
#include <string>
#include <vector>

#include "anaerobic/analysis/ZorqStoredTestSupport.h"
#include "anaerobic/analysis/ui/TesvalZorqBoutAnalysisForm.h"
#include "anaerobic/analysis/ui/TesvalZorqWingateAnalysisForm.h"
#include "base/Paths.h"
#include "config/TextCtrl.h"
#include "data/TestKind.h"
#include "support/ui/RecordingMainWindow.h"
#include "support/ui/SprintWindowFixture.h"

using namespace zorq_test;

namespace {

// Opens both kinds of window through one table: for each row a new test of Eva's is stored, opened
// by that row's function, and the captions of its shared page are collected as whole texts. Each
// row also names captions that must be absent. They differ from the right ones by a word, a
// capital or a unit, such as "Weight In Test [kg]:" against "Weight in Test [kg]:", so a text
// taken from the other window's section fails the test.
class ZorqGeneralPageTest : public SprintWindowFixture {
protected:
    void SetUp() override {
        SprintWindowFixture::SetUp();
        // Grams, so 80.9 kg. The change to the person in memory is passed on with UpdatePerson
        // before any test is stored.
        eva->Weight = 80'900;
        eva->Height = 180;
        ASSERT_TRUE(m->UpdatePerson(eva));
    }

    // A 10-s test of Eva's, as one log or as one bout.
    TestIds Store(bool asBout) {
        CIxoTesvalZorqTest test(eva);
        test.PersonWeight = 80'900;
        test.BrakeWeight = 5'000;
        test.TestDuration = 10;
        test.SamplingMagnets = 2692;
        // The log goes to one place only: into a bout for the repeated-sprint window, or onto the
        // test itself for the Wingate window.
        if (asBout)
            test.AddBout(MakeBout(5.0, SlowingLog(kSteadyInterval, 10), 10));
        else
            test.FlyWheelLog = SlowingLog(kSteadyInterval, 10);
        const CIxoTesvalZorqTest* cached = m->AddZorqTest(&test);
        // The function returns a value, so a fatal ASSERT cannot be used. A failed store is
        // reported and the ID becomes -1.
        EXPECT_NE(cached, nullptr);
        return {static_cast<int>(TestKind::Anaerobic), eva->ID, cached ? cached->ID : -1};
    }

    // Every caption on the window's General Information page: labels and box titles.
    static std::vector<std::string> Captions(QWidget* window) {
        // Found by type alone. A window without the page gives an empty list, which the test
        // rejects before comparing any text.
        auto* page = window->findChild<ZorqGeneralPage*>();
        std::vector<std::string> captions;
        if (!page) return captions;
        // The search goes through all levels, so labels inside the group boxes are included. The
        // order of the captions carries no meaning.
        for (const QLabel* label : page->findChildren<QLabel*>()) captions.push_back(label->text().toStdString());
        for (const QGroupBox* box : page->findChildren<QGroupBox*>())
            captions.push_back(box->title().toStdString());
        return captions;
    }
};

using SprintWindowOpener = QWidget* (*)(const TestIds&, bool, MainWindowAccess*, CIxoBDataManager&);

}  // namespace

TEST_F(ZorqGeneralPageTest, EachWindowsPageShowsTheCaptionsOfItsOwnLanguageSection) {
    // The Wingate rows store a plain log and expect enabled boxes; the sprint rows store a bout
    // and expect greyed ones. Both windows appear once in kilograms and once in pounds, and the
    // other unit's captions are listed as absent.
    const struct {
        const char* window;
        SprintWindowOpener open;
        bool asBout;
        bool metric;
        bool boxesGreyed;
        std::vector<std::string> shown;
        std::vector<std::string> notShown;
    } cases[] = {
        {"Wingate", &OpenZorqWingateAnalysis, false, true, false,
         {"Day:", "Month:", "Year:", "Sex", "Height [cm]:", "Weight [kg]:", "Weight in Test [kg]:", "Date and Time:",
          "Person Information", "Date of Birth", "Test Information", "Additional Info"},
         {"Day", "Height:", "Weight In Test [kg]:"}},
        {"Wingate", &OpenZorqWingateAnalysis, false, false, false,
         {"Day:", "Height [cm]:", "Weight [lb]:", "Weight in Test [lb]:"},
         {"Weight [kg]:", "Weight in Test [kg]:", "Weight In Test [lb]:"}},
        {"repeated sprints", &OpenZorqBoutAnalysis, true, true, true,
         {"Day:", "Month:", "Year:", "Height:", "Weight [kg]:", "Weight In Test [kg]:", "Date and Time:",
          "Person Information", "Date of Birth", "Test Information", "Additional Info"},
         {"Day", "Sex", "Height [cm]:", "Weight in Test [kg]:"}},
        {"repeated sprints", &OpenZorqBoutAnalysis, true, false, true,
         {"Day:", "Height:", "Weight [lb]:", "Weight In Test [lb]:"},
         {"Weight [kg]:", "Weight In Test [kg]:", "Weight in Test [lb]:"}},
    };
    for (const auto& c : cases) {
        // Adds the window and unit to every failure message inside the loop, since all four rows
        // share the same checks.
        SCOPED_TRACE(std::string(c.window) + (c.metric ? ", metric" : ", pounds"));
        QWidget* window = c.open(Store(c.asBout), c.metric, &mainWindow, *m);
        ASSERT_NE(window, nullptr);
        // Handed to the fixture's list before the next fatal check, so a window is on it even when
        // the test stops early.
        windows.emplace_back(window);
        const std::vector<std::string> captions = Captions(window);
        ASSERT_FALSE(captions.empty());
        // Only a complete match counts: "Day:" does not satisfy a search for "Day", which is why
        // "Day" can stand among the absent captions.
        for (const std::string& text : c.shown)
            EXPECT_NE(std::find(captions.begin(), captions.end(), text), captions.end()) << text;
        for (const std::string& text : c.notShown)
            EXPECT_EQ(std::find(captions.begin(), captions.end(), text), captions.end()) << text;
        const ZorqGeneralPage* page = window->findChild<ZorqGeneralPage*>();
        int pageBoxes = 0;
        for (const QGroupBox* box : page->findChildren<QGroupBox*>()) {
            static const std::vector<QString> kBoxes{"PersonInfoGroupBox", "TestInfoGroupBox", "AddInfoGroupBox",
                                                     "PersonGroupBox",     "TestGroupBox",     "InfoGroupBox"};
            // Other group boxes on the page are passed over. A renamed box would be passed over
            // too, and the count of 3 after the loop catches that.
            if (std::find(kBoxes.begin(), kBoxes.end(), box->objectName()) == kBoxes.end()) continue;
            ++pageBoxes;
            // isEnabled() is also false when a parent widget is disabled, so greying the boxes
            // through their container would count as well.
            EXPECT_EQ(box->isEnabled(), !c.boxesGreyed) << box->title().toStdString();
        }
        EXPECT_EQ(pageBoxes, 3) << "the person, test and additional-information boxes";
    }
}
