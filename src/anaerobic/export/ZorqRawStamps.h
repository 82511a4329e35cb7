#pragma once
// The raw export of a flywheel log: each stored stamp as the ergometer sent
// it, prefixed by the start byte of its packet ("128" a pulse, "192" the
// start event).
#include <cstdint>
#include <string>
#include <vector>

// One "128<TAB>stamp" or "192<TAB>stamp" line (without line end) per pulse of
// `log`; the start marker -1 is not a line itself but makes the stamp after
// it a "192" line. A marker with no stamp after it adds nothing.
std::vector<std::string> ZorqRawStampLines(const std::vector<int32_t>& log);
