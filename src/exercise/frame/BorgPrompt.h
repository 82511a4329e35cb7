#pragma once
// The Borg panel's prompt: once a minute the operator has 15 seconds to set
// the rating of perceived exertion (6 to 20); at the 15th second the value
// shown is stored, touched or not. Entry i of the list belongs to minute i + 1;
// 0 marks a minute without a value.
#include <string>
#include <vector>

class BorgPrompt {
public:
    static constexpr int kLowest = 6;
    static constexpr int kHighest = 20;
    static constexpr int kPromptSeconds = 15;

    // Opens a prompt (with a beep); false, changing nothing, while one is open.
    bool Start();
    // One second of the prompt timer; true when it stored the value and closed.
    bool Tick();
    // Ends an open prompt without a value.
    void Cancel();
    // Ends any prompt and empties the list; the value entered stays.
    void Reset();
    // Makes the list exactly seconds / 60 entries long, padding with 0.
    void RollBackTo(unsigned seconds);

    bool IsPrompting() const { return prompting_; }
    // The panel's blink phase while prompting.
    bool IsLit() const { return lit_; }
    int Progress() const { return progress_; }
    int Value() const { return value_; }
    // Clamped to the scale.
    void SetValue(int value);
    std::vector<int> GetBorgValues() const { return values_; }

    // The rating a scale label stands for ("6 - None" -> 6, "20" -> 20); 0 for none.
    static int ValueOfScaleLabel(const std::string& caption);

private:
    std::vector<int> values_;
    int value_ = kLowest;
    int ticks_ = 0;
    int progress_ = 0;
    bool prompting_ = false;
    bool lit_ = false;
};
