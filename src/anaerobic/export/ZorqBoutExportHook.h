#pragma once
// Where the repeated-sprint window hands its export tables instead of its own
// export (the destination dialog and a file or the clipboard) when one is
// installed here.
#include <functional>
#include <string>

class CIxoTesvalZorqAnalysis;
class CIxoTesvalZorqTest;
struct ZorqExportTables;

namespace zorq_export {

// True when the data were exported; the main window then confirms it.
using Hook =
    std::function<bool(const ZorqExportTables& tables, const CIxoTesvalZorqAnalysis& analysis,
                       const CIxoTesvalZorqTest& test, bool metricUnits, const std::string& defaultName)>;

// An empty hook puts back the window's own export.
void SetHook(Hook hook);
const Hook& CurrentHook();

}  // namespace zorq_export
