#pragma once
// A report written to a PDF file, as the preview's Make PDF writes it.
#include <string>

#include "base/Report.h"

// Writes `report` to `file` as a PDF. The pages are made in memory and the
// file written whole, so a failed write leaves an older file of that name as
// it was. False, with the reason in `why`, when the file was not written.
bool WriteReportPdf(const report::Report& report, const std::string& file, std::string& why);
