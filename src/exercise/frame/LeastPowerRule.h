#pragma once
// The lowest power a version-3 link brakes at: a smaller request is raised to
// it, and the user is told the first time and again each time a too-small
// request follows one the link could take, so a run of them speaks once.
class LeastPowerRule {
public:
    struct Outcome {
        int sent;   // the value to send
        bool tell;  // beep and queue the restriction message
    };

    Outcome Apply(int requested, int least, bool version3);

private:
    bool pending_ = true;
    int lastRequest_ = 0;
};

// The sound that goes with the restriction message.
void BeepPowerRaised();
