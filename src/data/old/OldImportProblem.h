#pragma once
// What an import of the old database could not read or attach, for its closing message.
#include <optional>
#include <string>
#include <vector>

class OldTable;
class OldTableError;

struct OldImportProblem {
    std::string table;
    // Whose tests came without their samples.
    std::string person;
    // A translated phrase: why the table could not be read, or why the rows were left behind.
    std::string reason;
    int testsWithoutSamples = 0;
    // The rows of the table that the import could not attach, each by its old ID.
    std::vector<std::string> leftBehind;
    // Records by the table's header, by its data blocks, and read.
    struct Counts {
        int header = 0;
        int blocks = 0;
        int read = 0;
    };
    std::optional<Counts> counts;

    // The table could not be read at all.
    static OldImportProblem NotRead(std::string table, std::string reason);
    // The person's tests of the table whose samples could not be read.
    static OldImportProblem WithoutSamples(std::string table, std::string person, int tests);
    // Rows of the table that the import could not attach.
    static OldImportProblem LeftBehind(std::string table, std::string reason, std::vector<std::string> rows);
    // The table was read, but fewer of its records than its file claims.
    static OldImportProblem ReadInPart(std::string table, Counts counts);
};

// An old test row as the closing message names it: its old ID and the time it was recorded.
std::string OldTestRowName(const OldTable& table, int row, const char* idField, const char* createdField);

// One line of the closing message.
std::string OldImportProblemText(const OldImportProblem& problem);
// Why a table could not be read, by the kind of failure.
std::string OldTableFailureReason(const OldTableError& error);
