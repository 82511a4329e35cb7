#pragma once
// The beat and the deviation lamp of the metronome window. Lamp positions run
// from -maxLevel (far left, much slower than the target) to maxLevel; 0 is the
// centre. The metronome window has four lamps a side, the multi-ergometer
// panels three.
class MetronomePacer {
public:
    static constexpr int kDefaultMaxLevel = 4;

    explicit MetronomePacer(int maxLevel = kDefaultMaxLevel) : maxLevel_(maxLevel), position_(-maxLevel) {}

    // Two beats per pedal revolution, truncated to whole milliseconds.
    static unsigned BeatIntervalMs(unsigned rpm);
    // The signed lamp level of a deviation actual - target, at most maxLevel a side.
    static int DeviationLevel(int deviation, int maxLevel = kDefaultMaxLevel);

    void SetTargetRpm(unsigned rpm) { target_ = rpm; }
    unsigned TargetRpm() const { return target_; }
    void SetActualRpm(int rpm) { actual_ = rpm; }
    // Back to the far left lamp.
    void Start() { position_ = -maxLevel_; }
    // One beat: the lamp moves one step towards the deviation level; answers
    // the new position.
    int Beat();
    int Position() const { return position_; }
    int MaxLevel() const { return maxLevel_; }

private:
    int maxLevel_;
    int actual_ = 0;
    unsigned target_ = 50;
    int position_;
};
