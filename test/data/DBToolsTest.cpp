#include <gtest/gtest.h>

#include "app/Settings.h"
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
