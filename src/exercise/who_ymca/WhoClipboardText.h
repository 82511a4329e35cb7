#pragma once
// The text a WHO analysis puts on the clipboard: fourteen translated header
// lines (the last two only with samples), then one line per sample from the
// oldest, the newest included.
#include <string>
#include <vector>

#include "exercise/who_ymca/LevelsClipboardText.h"

struct WhoClipboardInput : levels_clipboard::Common {
    float power1 = 0, power2 = 0, power3 = 0;  // W
    int rate1 = 0, rate2 = 0, rate3 = 0;
};

std::string BuildWhoClipboardText(const WhoClipboardInput& input);
