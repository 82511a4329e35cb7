#pragma once
// The step list of one custom protocol while the builder edits it, with the
// protocol's mode. Positions count from 1. The two generators replace the whole
// list; every level they produce is one the protocol run accepts, with the
// flywheel setting of the moment they run.
#include <cstdint>
#include <vector>

#include "data/IxoProtocols.h"

class ProtocolEditor {
public:
    using Step = CIxoCustomProtocol::Step;

    explicit ProtocolEditor(int mode = 0) : mode_(mode) {}

    void SetMode(int mode) { mode_ = mode; }
    int GetMode() const { return mode_; }
    bool IsEmpty() const { return steps_.empty(); }
    int GetStepCount() const { return static_cast<int>(steps_.size()); }
    std::vector<Step> GetSteps() const { return steps_; }
    void SetSteps(std::vector<Step> steps) { steps_ = std::move(steps); }
    void Clear() { steps_.clear(); }

    // Position 0 or beyond the end appends; below 0 changes nothing.
    bool InsertStep(std::uint32_t duration, std::uint32_t level, int position);
    bool GetStep(std::uint32_t& duration, std::uint32_t& level, int position) const;
    bool SetStep(std::uint32_t duration, std::uint32_t level, int position);
    bool RemoveStep(int position);
    // `count` steps from `position` on; a range past the end removes what is there.
    bool RemoveSteps(int position, int count);

    // Equal steps of `stepDuration` whose level rises by `increase` until they
    // cover `totalDuration`; the last step is not shortened.
    bool GenerateIncremental(int increase, int stepDuration, int totalDuration, int startLevel);
    // A level rising by `increasePerMinute`, folded into steps of whole levels
    // that end exactly at `totalDuration`.
    bool GenerateRamp(int increasePerMinute, int totalDuration, int startLevel);

    // The highest level a generated step of `mode` gets with the flywheel maximum `flywheelMax`.
    static std::uint32_t GeneratorCap(int mode, int flywheelMax);

private:
    bool IsPosition(int position) const { return position >= 1 && position <= GetStepCount(); }
    std::int64_t Cap() const;

    int mode_;
    std::vector<Step> steps_;
};
