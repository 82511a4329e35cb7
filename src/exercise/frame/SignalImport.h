#pragma once
// What the signal import dialog does with a file and with its editor's text,
// decided without widgets: loading, checking and storing one signal of a test.
#include <string>
#include <string_view>

#include "data/IxoBDataManager.h"
#include "exercise/frame/SignalValues.h"

namespace signal_import {

// Why a load or a save stopped; each but StoreFailed has its message box
// (the database reports a failed store itself).
enum class Problem { None, FileDoesntExist, ErrorReading, NoName, NoData, NotANumber, StoreFailed };

// The stored test a signal belongs to: its table and its exact Created value,
// which the signals are found by again.
struct TestKey {
    std::string tableName;
    double created = 0;
};

struct LoadedFile {
    Problem problem = Problem::None;
    std::string text;  // UTF-8; empty unless the whole file was read
};
LoadedFile LoadSignalFile(const std::string& path);

// Checks the name, then the text, reads the values and stores the signal.
Problem SaveSignal(CIxoBDataManager& data, const TestKey& test, std::string_view name, std::string_view text,
                   signal_values::Separator separator);

// The message of a problem and the boxes' caption; "" for None and StoreFailed.
std::string ProblemText(Problem problem);
std::string ErrorCaption();

}  // namespace signal_import
