#pragma once
// A data manager over a temporary file with the program's English texts:
// group "Club" holding Eva Lund, and helpers that store tests at given times.
#include "app/TextCtrl.h"
#include "base/DateTime.h"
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
    CIxoAstrand* AddAstrand(CIxoPerson* person, double created, const std::string& supervisor = "Sue") {
        CIxoAstrand test(person);
        test.SetCreated(created);
        test.SetSupervisor(supervisor);
        EXPECT_TRUE(m->AddAstrandTest(&test, false));
        return static_cast<CIxoAstrand*>(m->FindTest(TestKind::Astrand, person->ID, test.ID));
    }
    CIxoWHO* AddWHO(CIxoPerson* person, double created) {
        CIxoWHO test(person);
        test.SetCreated(created);
        EXPECT_TRUE(m->AddWHOTest(&test, false));
        return static_cast<CIxoWHO*>(m->FindTest(TestKind::WHO, person->ID, test.ID));
    }
    CIxoRamp* AddRamp(CIxoPerson* person, double created) {
        CIxoRamp test(person);
        test.SetCreated(created);
        EXPECT_TRUE(m->AddRampTest(&test, false));
        return static_cast<CIxoRamp*>(m->FindTest(TestKind::Incremental, person->ID, test.ID));
    }
    CIxoCustom* AddCustom(CIxoPerson* person, double created) {
        CIxoCustom test(person);
        test.SetCreated(created);
        EXPECT_TRUE(m->AddCustomTest(&test, false));
        return static_cast<CIxoCustom*>(m->FindTest(TestKind::Custom, person->ID, test.ID));
    }
    CIxoTesvalZorqTest* AddZorq(CIxoPerson* person) {
        CIxoTesvalZorqTest test(person);
        return m->AddZorqTest(&test);
    }
};
