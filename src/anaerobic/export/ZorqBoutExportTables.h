#pragma once
// The compact (one line per bout) and extended (each bout followed by its
// seconds) tables of a repeated-sprint test for spreadsheets: cells separated
// by a tab, lines ended by a line feed, Windows-1252 text without quoting.
#include <functional>
#include <optional>
#include <string>

#include "data/anaerobic/IxoTesvalZorqTestSettings.h"

class CIxoTesvalZorqAnalysis;
class ZorqResultTable;
struct ZorqStoredTest;

struct ZorqExportTables {
    std::string Compact;   // Windows-1252
    std::string Extended;  // Windows-1252
};

// The person's anaerobic settings row as stored now, or none when there is none.
using ZorqSettingsSource = std::function<std::optional<CIxoTesvalZorqTestSettings>()>;

// `results` are the texts the window shows for `analysis` of `stored`. The
// settings are read anew for every bout.
ZorqExportTables BuildZorqExportTables(const ZorqStoredTest& stored, const CIxoTesvalZorqAnalysis& analysis,
                                       const ZorqResultTable& results, bool metricUnits,
                                       const ZorqSettingsSource& settings);

// "protocol - first last - dd_MM_yyyy_HH_mm_ss" (UTF-8), the names made safe
// for a file name; the protocol is the "no protocol" text when there is none.
std::string ZorqExportFileName(const ZorqStoredTest& stored);

// The protocol's name, or the text the window shows for a test without one.
std::string ZorqProtocolText(const ZorqStoredTest& stored);
