#pragma once
// How a one-row ergometer panel fits the test's long messages into its two
// short lines: advice is shortened to its short heading and value, heart-rate
// news goes to the second line, phase and end messages to the first, and
// the test information becomes the kind's short name. Each text is the row
// panel's own language text of that key; an empty text never matches.
#include <optional>
#include <string>

struct RowMessageTexts {
    std::string workloadSuggestion, workloadSuggestionShort, heartRateSuggestion, heartRateSuggestionShort;
    // Second line.
    std::string finalHrLimitsShort, workloadChangedShort, hrTooHi, hrTooLo;
    // First line.
    std::string workloadSelectOver, astrandControlDone, manualTestInfo, connectionFailed, testStarted,
        astrandControlStart;
    // First line, the second emptied.
    std::string finishAfter2nd, hrNotSteady, testSuccesfull, testFailed, cooldownStart, connectionLost,
        connectionBack;
    // Test information and the kinds' short names.
    std::string astrandTestInfo, astrandShort, ymcaTestInfo, ymcaShort, whoTestInfo, whoShort;

    // The texts of the section "ShortMultiForm"; throws without that section.
    static RowMessageTexts FromLanguageFile();
};

struct RowMessageLines {
    // Unset: the line keeps what it shows.
    std::optional<std::string> line1, line2;
    // The message matched something: it counts as a shown suggestion.
    bool shown = false;
};

RowMessageLines RouteRowMessage(std::string message, const RowMessageTexts& texts);
