#pragma once
// The seconds a multi-ergometer panel counts on its test ticks (one per two
// ticks, never reset) and how long its last suggestion has stood: a
// suggestion stays 30 s unless a newer one replaces it.
class PanelSeconds {
public:
    static constexpr int kSuggestionSeconds = 30;

    // The test timer starts: its first tick is a half tick.
    void RestartTicks() { halfTick_ = false; }
    // One test tick; true when the shown suggestion is due to be cleared.
    bool Tick();
    // A suggestion was shown now.
    void MarkShown() { shownAt_ = seconds_; }
    int Seconds() const { return seconds_; }

private:
    bool halfTick_ = false;
    int seconds_ = 0;
    int shownAt_ = 0;
};
