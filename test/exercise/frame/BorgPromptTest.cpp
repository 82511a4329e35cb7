#include <gtest/gtest.h>

#include "base/Beeper.h"
#include "exercise/frame/BorgPrompt.h"

namespace {

struct CountingBeeper : Beeper {
    int beeps = 0;
    void Beep() override { ++beeps; }
};

class ScopedBeeper {
public:
    explicit ScopedBeeper(Beeper& b) { Beeper::Install(&b); }
    ~ScopedBeeper() { Beeper::Install(nullptr); }
};

void RunOut(BorgPrompt& prompt) {
    for (int i = 0; i < BorgPrompt::kPromptSeconds; ++i) prompt.Tick();
}

}  // namespace

TEST(BorgPrompt, AnUnattendedPromptStoresTheValueShownAfter15Seconds) {
    CountingBeeper beeper;
    ScopedBeeper installed(beeper);
    BorgPrompt prompt;
    ASSERT_TRUE(prompt.Start());
    EXPECT_EQ(beeper.beeps, 1);
    for (int i = 1; i < 15; ++i) {
        EXPECT_FALSE(prompt.Tick()) << i;
        EXPECT_EQ(prompt.Progress(), 15 - i);
    }
    EXPECT_TRUE(prompt.Tick());
    EXPECT_FALSE(prompt.IsPrompting());
    EXPECT_EQ(prompt.GetBorgValues(), std::vector<int>{6}) << "6 in a fresh panel";

    prompt.Start();
    prompt.SetValue(13);
    RunOut(prompt);
    prompt.Start();
    RunOut(prompt);
    EXPECT_EQ(prompt.GetBorgValues(), (std::vector<int>{6, 13, 13})) << "the previous value again";
}

TEST(BorgPrompt, AStartDuringAPromptDoesNotRestartIt) {
    BorgPrompt prompt;
    prompt.Start();
    for (int i = 0; i < 10; ++i) prompt.Tick();
    EXPECT_FALSE(prompt.Start());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(prompt.Tick());
    EXPECT_TRUE(prompt.Tick());
}

TEST(BorgPrompt, CancelAndResetEndAPromptWithoutAValue) {
    BorgPrompt prompt;
    prompt.Cancel();
    EXPECT_FALSE(prompt.IsPrompting());
    prompt.Start();
    RunOut(prompt);
    prompt.Start();
    prompt.Tick();
    prompt.Cancel();
    EXPECT_FALSE(prompt.IsPrompting());
    EXPECT_EQ(prompt.Progress(), 0);
    EXPECT_EQ(prompt.GetBorgValues().size(), 1u);
    prompt.SetValue(17);
    prompt.Start();
    prompt.Reset();
    EXPECT_FALSE(prompt.IsPrompting());
    EXPECT_TRUE(prompt.GetBorgValues().empty());
    EXPECT_EQ(prompt.Value(), 17) << "the value box keeps its text";
}

TEST(BorgPrompt, RollBackToCutsOrPadsToWholeMinutes) {
    struct Case {
        std::vector<int> before;
        unsigned seconds;
        std::vector<int> after;
    } cases[] = {{{6, 7, 8, 9, 10}, 125, {6, 7}},
                 {{11}, 250, {11, 0, 0, 0}},
                 {{6, 7}, 59, {}},
                 {{}, 120, {0, 0}}};
    for (const auto& c : cases) {
        BorgPrompt prompt;
        for (int v : c.before) {
            prompt.SetValue(v);
            prompt.Start();
            RunOut(prompt);
        }
        prompt.RollBackTo(c.seconds);
        EXPECT_EQ(prompt.GetBorgValues(), c.after) << c.seconds;
    }
}

TEST(BorgPrompt, ScaleLabelsGiveTheirLeadingNumber) {
    const std::pair<const char*, int> cases[] = {
        {"6 - None", 6}, {"20", 20}, {"8", 8}, {"13 - Somewhat hard", 13}, {"Hard", 0}, {"", 0}};
    for (auto [caption, value] : cases) EXPECT_EQ(BorgPrompt::ValueOfScaleLabel(caption), value) << caption;
}

TEST(BorgPrompt, TheValueStaysOnTheScale) {
    BorgPrompt prompt;
    prompt.SetValue(25);
    EXPECT_EQ(prompt.Value(), 20);
    prompt.SetValue(0);
    EXPECT_EQ(prompt.Value(), 6);
}
