#include "data/old/OldImportProblem.h"

#include "base/TextFormat.h"
#include "config/TextCtrl.h"
#include "data/old/OldTable.h"

OldImportProblem OldImportProblem::NotRead(std::string table, std::string reason) {
    OldImportProblem problem;
    problem.table = std::move(table);
    problem.reason = std::move(reason);
    return problem;
}

OldImportProblem OldImportProblem::WithoutSamples(std::string table, std::string person, int tests) {
    OldImportProblem problem;
    problem.table = std::move(table);
    problem.person = std::move(person);
    problem.testsWithoutSamples = tests;
    return problem;
}

OldImportProblem OldImportProblem::LeftBehind(std::string table, std::string reason,
                                              std::vector<std::string> rows) {
    OldImportProblem problem = NotRead(std::move(table), std::move(reason));
    problem.leftBehind = std::move(rows);
    return problem;
}

OldImportProblem OldImportProblem::ReadInPart(std::string table, Counts counts) {
    OldImportProblem problem;
    problem.table = std::move(table);
    problem.counts = counts;
    return problem;
}

std::string OldTestRowName(const OldTable& table, int row, const char* idField, const char* createdField) {
    return table.AsString(row, idField) + " (" + table.AsString(row, createdField) + ")";
}

std::string OldImportProblemText(const OldImportProblem& problem) {
    const TextCtrl& texts = TextCtrl::Instance();
    if (problem.counts)
        return FormatText(
            texts.GetText("IxoBDataManager", "_OldTableRecordCount"),
            {problem.table, problem.counts->header, problem.counts->blocks, problem.counts->read});
    if (!problem.leftBehind.empty()) {
        std::string items;
        for (const std::string& item : problem.leftBehind) items += (items.empty() ? "" : ", ") + item;
        return FormatText(
            texts.GetText("IxoBDataManager", "_OldRowsLeftBehind"),
            {problem.table, static_cast<int>(problem.leftBehind.size()), problem.reason, items});
    }
    if (problem.person.empty())
        return FormatText(texts.GetText("IxoBDataManager", "_OldTableNotRead"),
                          {problem.table, problem.reason});
    return FormatText(texts.GetText("IxoBDataManager", "_OldTestsWithoutSamples"),
                      {problem.table, problem.person, std::to_string(problem.testsWithoutSamples)});
}

std::string OldTableFailureReason(const OldTableError& error) {
    const TextCtrl& texts = TextCtrl::Instance();
    switch (error.kind()) {
        case OldTableError::Kind::Missing: return texts.GetText("IxoBDataManager", "_OldTableMissing");
        case OldTableError::Kind::TimedOut: return texts.GetText("IxoBDataManager", "_OldTableTimedOut");
        case OldTableError::Kind::Crashed: return texts.GetText("IxoBDataManager", "_OldTableCrashed");
        case OldTableError::Kind::BadHeader: return texts.GetText("IxoBDataManager", "_OldTableHeader");
        case OldTableError::Kind::NotAFile: return texts.GetText("IxoBDataManager", "_OldTableNotAFile");
        default: return texts.GetText("IxoBDataManager", "_OldTableDamaged");
    }
}
