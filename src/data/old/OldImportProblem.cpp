#include "data/old/OldImportProblem.h"

#include "base/TextFormat.h"
#include "config/TextCtrl.h"
#include "data/old/OldTable.h"

std::string OldImportProblemText(const OldImportProblem& problem) {
    const TextCtrl& texts = TextCtrl::Instance();
    if (problem.person.empty())
        return FormatText(texts.GetText("IxoBDataManager", "_OldTableNotRead"),
                          {problem.table, problem.reason});
    return FormatText(texts.GetText("IxoBDataManager", "_OldTestsWithoutSamples"),
                      {problem.table, problem.person, std::to_string(problem.testsWithoutSamples)});
}

std::string OldTableFailureReason(const OldTableError& error) {
    const TextCtrl& texts = TextCtrl::Instance();
    switch (error.kind()) {
        case OldTableError::Kind::TimedOut: return texts.GetText("IxoBDataManager", "_OldTableTimedOut");
        case OldTableError::Kind::Crashed: return texts.GetText("IxoBDataManager", "_OldTableCrashed");
        default: return texts.GetText("IxoBDataManager", "_OldTableDamaged");
    }
}
