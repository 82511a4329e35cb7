#pragma once
// The beat and the deviation lamp of the metronome window. Lamp positions run
// from -4 (far left, much slower than the target) to 4; 0 is the centre.
class MetronomePacer {
public:
    static constexpr int kStartPosition = -4;

    // Two beats per pedal revolution, truncated to whole milliseconds.
    static unsigned BeatIntervalMs(unsigned rpm);
    // The signed lamp level of a deviation actual - target.
    static int DeviationLevel(int deviation);

    void SetTargetRpm(unsigned rpm) { target_ = rpm; }
    unsigned TargetRpm() const { return target_; }
    void SetActualRpm(int rpm) { actual_ = rpm; }
    void Start() { position_ = kStartPosition; }
    // One beat: the lamp moves one step towards the deviation level; answers
    // the new position.
    int Beat();
    int Position() const { return position_; }

private:
    int actual_ = 0;
    unsigned target_ = 50;
    int position_ = kStartPosition;
};
