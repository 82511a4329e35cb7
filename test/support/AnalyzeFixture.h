#pragma once
#include "app/TextCtrl.h"
#include "base/DateTime.h"
#include "base/Paths.h"
#include "data/IxoPerson.h"
#include "exercise/frame/TestClassification.h"
#include "support/DataManagerFixture.h"

// An analysis calculator's surroundings: the language file, the norm tables and
// a man in the group "Club".
class AnalyzeFixture : public DataManagerFixture {
protected:
    void SetUp() override {
        DataManagerFixture::SetUp();
        ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
        ASSERT_TRUE(TTestClassification::LoadNormTables());
        person.Sex = "M";
        person.DateOfBirth = DateTime::EncodeDate(1980, 6, 15);
    }

    CIxoPerson person{club};
};
