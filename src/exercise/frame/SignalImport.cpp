#include "exercise/frame/SignalImport.h"

#include <fstream>

#include "config/TextCtrl.h"
#include "base/Paths.h"

namespace signal_import {

LoadedFile LoadSignalFile(const std::string& path) {
    if (!Paths::FileExists(path) || !std::ifstream(path, std::ios::binary).is_open())
        return {Problem::FileDoesntExist, {}};
    std::string bytes;
    if (!Paths::ReadFile(path, bytes)) return {Problem::ErrorReading, {}};
    return {Problem::None, signal_values::DecodeSignalFile(bytes)};
}

Problem SaveSignal(CIxoBDataManager& data, const TestKey& test, std::string_view name, std::string_view text,
                   signal_values::Separator separator) {
    if (name.empty()) return Problem::NoName;
    if (text.empty()) return Problem::NoData;
    auto values = signal_values::ParseValues(text, separator);
    if (!values) return Problem::NotANumber;
    TestSignal signal;
    signal.TestCreated = test.created;
    signal.TableName = test.tableName;
    signal.SignalName = std::string(name);
    signal.Data = std::move(*values);
    return data.AddSignal(std::move(signal)) ? Problem::None : Problem::StoreFailed;
}

std::string ProblemText(Problem problem) {
    const auto& texts = TextCtrl::Instance();
    switch (problem) {
    case Problem::FileDoesntExist: return texts.GetText("AddSignalForm", "_FileDoesntExist");
    case Problem::ErrorReading: return texts.GetText("AddSignalForm", "_ErrorReading");
    case Problem::NoName: return texts.GetText("AddSignalForm", "_ErrorSignalName");
    case Problem::NoData: return texts.GetText("AddSignalForm", "_ErrorNoData");
    case Problem::NotANumber: return texts.GetText("AddSignalForm", "_ErrorSaving");
    case Problem::None:
    case Problem::StoreFailed: break;
    }
    return {};
}

std::string ErrorCaption() { return TextCtrl::Instance().GetText("AddSignalForm", "_Error"); }

}  // namespace signal_import
