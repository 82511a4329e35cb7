#pragma once
// The language file a window benchmark's windows read their texts from, beside
// the program as it is built.
#include <cstdio>

#include "base/Paths.h"
#include "config/TextCtrl.h"

namespace bench {

inline bool LoadProgramTexts() {
    if (TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml")) return true;
    std::fprintf(stderr, "cannot read the language file in %s\n", Paths::ProgramFolder().c_str());
    return false;
}

}  // namespace bench
