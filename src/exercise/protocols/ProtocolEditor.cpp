#include "exercise/protocols/ProtocolEditor.h"

#include <cmath>

#include "config/Settings.h"
#include "exercise/protocols/CustomProtocol.h"
#include "exercise/protocols/StepLevelLimits.h"

bool ProtocolEditor::InsertStep(std::uint32_t duration, std::uint32_t level, int position) {
    if (position < 0) return false;
    if (position == 0 || position > GetStepCount())
        steps_.emplace_back(duration, level);
    else
        steps_.insert(steps_.begin() + (position - 1), Step{duration, level});
    return true;
}

bool ProtocolEditor::GetStep(std::uint32_t& duration, std::uint32_t& level, int position) const {
    if (!IsPosition(position)) return false;
    duration = steps_[position - 1].first;
    level = steps_[position - 1].second;
    return true;
}

bool ProtocolEditor::SetStep(std::uint32_t duration, std::uint32_t level, int position) {
    if (!IsPosition(position)) return false;
    steps_[position - 1] = {duration, level};
    return true;
}

bool ProtocolEditor::RemoveStep(int position) {
    if (!IsPosition(position)) return false;
    steps_.erase(steps_.begin() + (position - 1));
    return true;
}

bool ProtocolEditor::RemoveSteps(int position, int count) {
    if (count == 0 || position < 1) return false;
    for (int i = 0; i < count; ++i) RemoveStep(position);
    return true;
}

std::uint32_t ProtocolEditor::GeneratorCap(int mode, int flywheelMax) {
    const StepLevelLimits limits = StepLevelLimits::Of(mode, flywheelMax, CustomProtocol::kMaxCommandedWatts);
    return limits.Level(limits.wholeMax, limits.TenthsMax(limits.wholeMax));
}

std::int64_t ProtocolEditor::Cap() const {
    return GeneratorCap(mode_, Settings::Instance().GetFlywheelMax());
}

bool ProtocolEditor::GenerateIncremental(int increase, int stepDuration, int totalDuration, int startLevel) {
    if (increase < 1 || stepDuration < 1 || totalDuration < 1) return false;
    Clear();
    const std::int64_t cap = Cap();
    std::int64_t level = startLevel;
    for (std::int64_t covered = 0; covered < totalDuration; covered += stepDuration) {
        if (level > cap) level = cap;
        steps_.emplace_back(static_cast<std::uint32_t>(stepDuration), static_cast<std::uint32_t>(level));
        level += increase;
    }
    return true;
}

bool ProtocolEditor::GenerateRamp(int increasePerMinute, int totalDuration, int startLevel) {
    if (increasePerMinute < 1 || totalDuration < 1) return false;
    Clear();
    const auto cap = static_cast<float>(Cap());
    // Single precision on purpose: the steps depend on how the sum rounds.
    const float perSecond = static_cast<float>(increasePerMinute) / 60.0f;
    float level = static_cast<float>(startLevel);
    std::int64_t emitted = static_cast<std::int64_t>(std::trunc(level - 1.0f));
    std::int64_t covered = 0;
    std::int64_t pending = 0;
    while (covered < totalDuration) {
        ++pending;
        // Re-anchoring removes the drift of the repeated additions. Only on the first pass at a
        // whole minute: where the drift already carried a step to that minute's level, the next
        // passes must rise from there, else they would re-anchor below the next level for ever.
        if (covered > 0 && covered % 60 == 0 && pending == 1)
            level = static_cast<float>(static_cast<std::int64_t>(startLevel) +
                                       std::int64_t{increasePerMinute} * (covered / 60));
        if (static_cast<std::int64_t>(std::trunc(level)) > emitted) {
            covered += pending;
            if (covered > totalDuration) {
                pending -= covered - totalDuration;
                covered = totalDuration;
            }
            if (level > cap) level = cap;
            emitted = static_cast<std::int64_t>(std::trunc(level));
            steps_.emplace_back(static_cast<std::uint32_t>(pending), static_cast<std::uint32_t>(emitted));
            pending = 0;
        }
        level += perSecond;
    }
    return true;
}
