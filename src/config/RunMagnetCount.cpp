#include "config/RunMagnetCount.h"

int RunMagnetCount(int samplingVariable) {
    if (samplingVariable <= 0) return 1;
    return static_cast<int>(kOneMagnetSampling / samplingVariable * 10000 + 0.005);
}
