#include <gtest/gtest.h>

#include <stdexcept>

#include "config/Settings.h"
#include "data/DBTools.h"
#include "support/RecordingPrompts.h"

TEST(DBTools, MirrorsThePreferencesOfSettingsInTheGlobals) {
    RecordingPrompts prompts;
    Settings& s = Settings::Instance();

    DBTools::SetSIPreferred(false);
    EXPECT_FALSE(s.GetSIUnits());
    EXPECT_FALSE(SIPreferredFlag);
    s.SetSIUnits(true);
    EXPECT_TRUE(DBTools::SIPreferred());
    EXPECT_TRUE(SIPreferredFlag);

    DBTools::SetPreferredCountry("Norway");
    EXPECT_EQ(s.GetCountry(), "Norway");
    s.SetCountry("Sweden");
    EXPECT_EQ(DBTools::ReadPreferredCountry(), "Sweden");
    EXPECT_EQ(PreferredCountryCache, "Sweden");
    EXPECT_EQ(prompts.Count(), 0u);
}

TEST(DBTools, AFailingSettingsAccessShowsItsTextThenWhereAndSetsTheGlobals) {
    RecordingPrompts prompts;
    struct Case {
        const char* where;
        std::function<void()> call;
        std::function<void()> expectGlobals;
    };
    std::string country = "unchanged";
    bool si = true;
    const std::vector<Case> cases = {
        {"Unexpected Error in: DBTools::ReadPreferredCountry", [&] { country = DBTools::ReadPreferredCountry(); },
         [&] {
             EXPECT_EQ(country, "");
             EXPECT_EQ(PreferredCountryCache, "");
         }},
        {"Unexpected Error in: DBTools::SetPreferredCountry.", [] { DBTools::SetPreferredCountry("Iceland"); },
         [] { EXPECT_EQ(PreferredCountryCache, "Iceland"); }},
        {"Unexpected Error in: DBTools::SIPreferred", [&] { si = DBTools::SIPreferred(); },
         [&] {
             EXPECT_FALSE(si);
             EXPECT_FALSE(SIPreferredFlag);
         }},
        {"Unexpected Error in: DBTools::SetSIPreferred.", [] { DBTools::SetSIPreferred(true); },
         [] { EXPECT_TRUE(SIPreferredFlag); }},
    };
    DBTools::SetSettingsAccess([]() -> Settings& { throw std::runtime_error("settings unreadable"); });
    for (const Case& c : cases) {
        PreferredCountryCache = "before";
        SIPreferredFlag = true;
        prompts.Clear();
        c.call();
        EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"settings unreadable", c.where})) << c.where;
        c.expectGlobals();
    }
    DBTools::SetSettingsAccess(nullptr);
    DBTools::SetPreferredCountry("");
    EXPECT_EQ(prompts.Count(), 2u);  // nothing new once the access is restored
}
