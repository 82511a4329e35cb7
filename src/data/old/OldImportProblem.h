#pragma once
// What an import of the old database could not read, for its closing message.
#include <string>

class OldTableError;

struct OldImportProblem {
    std::string table;
    // Empty for a table that could not be read at all.
    std::string person;
    // Why the table could not be read (a translated phrase); empty for tests without samples.
    std::string reason;
    int testsWithoutSamples = 0;
};

// One line of the closing message.
std::string OldImportProblemText(const OldImportProblem& problem);
// Why a table could not be read, by the kind of failure.
std::string OldTableFailureReason(const OldTableError& error);
