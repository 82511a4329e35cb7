#pragma once
// A data manager over a temporary file with the program's English texts:
// group "Club" holding Eva Lund, and helpers that store tests at given times.
#include "config/TextCtrl.h"
#include "base/DateTime.h"
#include "data/TestKindRecords.h"
#include "support/DataManagerFixture.h"

class BrowserDataFixture : public DataManagerFixture {
protected:
    void SetUp() override {
        TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml");
        DataManagerFixture::SetUp();
    }
    static std::string T(const char* key) { return TextCtrl::Instance().GetText("MainBrowserForm", key); }

    // 1 Mar 2024 at the given hour, minute and second.
    static double At(int hour, int minute = 0, int second = 0) {
        return DateTime::EncodeDate(2024, 3, 1) + DateTime::EncodeTime(hour, minute, second);
    }
    // Stores a test of that kind at that time and returns the cached copy.
    template <class R>
    R* AddTest(CIxoPerson* person, double created, bool (CIxoBDataManager::*add)(R*, bool),
               const std::string& supervisor = "Sue") {
        R test(person);
        test.SetCreated(created);
        test.SetSupervisor(supervisor);
        EXPECT_TRUE((m.get()->*add)(&test, false));
        return static_cast<R*>(m->FindTest(TestKindOf<R>::kind, person->ID, test.ID));
    }
    CIxoAstrand* AddAstrand(CIxoPerson* person, double created, const std::string& supervisor = "Sue") {
        return AddTest(person, created, &CIxoBDataManager::AddAstrandTest, supervisor);
    }
    CIxoWHO* AddWHO(CIxoPerson* person, double created) {
        return AddTest(person, created, &CIxoBDataManager::AddWHOTest);
    }
    CIxoRamp* AddRamp(CIxoPerson* person, double created) {
        return AddTest(person, created, &CIxoBDataManager::AddRampTest);
    }
    CIxoCustom* AddCustom(CIxoPerson* person, double created) {
        return AddTest(person, created, &CIxoBDataManager::AddCustomTest);
    }
    CIxoTesvalZorqTest* AddZorq(CIxoPerson* person) {
        CIxoTesvalZorqTest test(person);
        return m->AddZorqTest(&test);
    }
};
