#pragma once
// Where the repeated-sprint window hands its export tables: the exporter
// with its destination dialog installs itself here. Without one the window
// puts the compact table on the clipboard.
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

// An empty hook puts back the clipboard.
void SetHook(Hook hook);
const Hook& CurrentHook();

}  // namespace zorq_export
