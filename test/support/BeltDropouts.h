#pragma once
// Heart-rate scripts of a chest belt that loses contact for the last seconds
// of every stage: the ergometer reads 0 bpm there.
#include <functional>

// `heartRate` with its last `lost` seconds of every stage of `stageSeconds`
// (the stage end included) read as 0.
inline std::function<int(int)> LosingContactAtStageEnds(std::function<int(int)> heartRate, int stageSeconds,
                                                        int lost) {
    return [heartRate = std::move(heartRate), stageSeconds, lost](int second) {
        const int intoStage = second % stageSeconds;  // 0 at a stage end
        const bool lostHere = lost > 0 && second > 0 && (intoStage == 0 || intoStage > stageSeconds - lost);
        return lostHere ? 0 : heartRate(second);
    };
}
