#pragma once
// A guided script over a real database file: the person is Eva Lund of the
// fixture, whose sex, weight and birth day each test sets.
#include <gtest/gtest.h>

#include "config/TextCtrl.h"
#include "support/DataManagerFixture.h"
#include "support/TempDir.h"

class GuidedScriptFixture : public DataManagerFixture {
protected:
    void SetUp() override {
        DataManagerFixture::SetUp();
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        eva->Sex = "M";
        eva->Weight = 72900;
    }
    static std::string Text(const char* section, const char* key) {
        return TextCtrl::Instance().GetText(section, key);
    }
};
