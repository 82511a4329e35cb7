#include <gtest/gtest.h>

#include "base/Paths.h"
#include "app/TextCtrl.h"
#include "app/ui/ProgramTexts.h"
#include "base/ui/QtUserPrompts.h"
#include "support/ScriptedUiServices.h"

TEST(QtUserPrompts, CommandModeResetSaysItIsNotAvailableYet) {
    ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
    ScriptedUiServices ui;
    QtUserPrompts prompts(ui, ProgramCommandModeReset(ui));
    prompts.RunCommandModeReset(12);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].kind, ScriptedUiServices::Kind::Message);
    EXPECT_EQ(ui.boxes[0].text, TextCtrl::Instance().GetText("Test", "_ResetNotAvailable"));
    EXPECT_FALSE(ui.boxes[0].text.empty());
}
