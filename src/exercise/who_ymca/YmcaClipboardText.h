#pragma once
// The text a YMCA analysis puts on the clipboard: the translated header lines
// (the third stage only when it was reached, the column captions only with
// samples), then one line per sample from the oldest, the newest included,
// its workload in kpm/min.
#include <string>
#include <vector>

#include "exercise/who_ymca/LevelsClipboardText.h"

// The samples' power is in watts, the maximal workload in kpm/min.
struct YmcaClipboardInput : levels_clipboard::Common {
    bool passed3 = false;
    float workload1 = 0, workload2 = 0, workload3 = 0;  // kpm/min
    int rate1 = 0, rate2 = 0, rate3 = 0;
};

std::string BuildYmcaClipboardText(const YmcaClipboardInput& input);
