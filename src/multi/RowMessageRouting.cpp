/*
 * Turns one long test message into at most two short lines by searching it for known language
 * texts. RowMessageTexts copies those texts from the language file, and routing reads only that
 * copy, keeping no state between messages. The checks run in a fixed order on the same message, so
 * a later match overwrites the line an earlier one set, and a message that matches nothing leaves
 * both lines unset.
 */
#include "multi/RowMessageRouting.h"

#include <initializer_list>

#include "config/TextCtrl.h"

namespace {

bool ContainsAny(const std::string& message, std::initializer_list<const std::string*> texts) {
    // The empty check matters because find reports an empty text at position 0, so it would
    // otherwise match every message.
    for (const std::string* text : texts)
        if (!text->empty() && message.find(*text) != std::string::npos) return true;
    return false;
}

// The short heading, a colon and what followed the message's first colon.
std::string ShortAdvice(const std::string& message, const std::string& shortText) {
    const auto colon = message.find(':');
    // With "HR" as the heading, "Advice: 120: max" becomes "HR: 120: max": only the first colon
    // splits, and the space after it is kept. Without a colon the whole message follows the
    // heading.
    return shortText + ":" + (colon == std::string::npos ? message : message.substr(colon + 1));
}

}  // namespace

// Each text is stored as its own string, so a change of language shows only after the texts are
// read again.
RowMessageTexts RowMessageTexts::FromLanguageFile() {
    const TextCtrl& t = TextCtrl::Instance();
    RowMessageTexts texts;
    texts.workloadSuggestion = t.GetText("ShortMultiForm", "_WorkloadSuggestion");
    texts.workloadSuggestionShort = t.GetText("ShortMultiForm", "_WorkloadSuggestionShort");
    texts.heartRateSuggestion = t.GetText("ShortMultiForm", "_HeartRateSuggestion");
    texts.heartRateSuggestionShort = t.GetText("ShortMultiForm", "_HeartRateSuggestionShort");
    texts.finalHrLimitsShort = t.GetText("ShortMultiForm", "_FinalHRLimitsShort");
    texts.workloadChangedShort = t.GetText("ShortMultiForm", "_WorkloadChangedShort");
    texts.hrTooHi = t.GetText("ShortMultiForm", "_HrTooHi");
    texts.hrTooLo = t.GetText("ShortMultiForm", "_HrTooLo");
    texts.workloadSelectOver = t.GetText("ShortMultiForm", "_WorkloadSelectOver");
    texts.astrandControlDone = t.GetText("ShortMultiForm", "_AstrandControlDone");
    texts.manualTestInfo = t.GetText("ShortMultiForm", "_ManualTestInfo");
    texts.connectionFailed = t.GetText("ShortMultiForm", "_ConnectionFailed");
    texts.testStarted = t.GetText("ShortMultiForm", "_TestStarted");
    texts.astrandControlStart = t.GetText("ShortMultiForm", "_AstrandControlStart");
    texts.finishAfter2nd = t.GetText("ShortMultiForm", "_FinishAfter2nd");
    texts.hrNotSteady = t.GetText("ShortMultiForm", "_HrNotSteady");
    texts.testSuccesfull = t.GetText("ShortMultiForm", "_TestSuccesfull");
    texts.testFailed = t.GetText("ShortMultiForm", "_TestFailed");
    texts.cooldownStart = t.GetText("ShortMultiForm", "_CooldownStart");
    texts.connectionLost = t.GetText("ShortMultiForm", "_ConnectionLost");
    texts.connectionBack = t.GetText("ShortMultiForm", "_ConnectionBack");
    texts.astrandTestInfo = t.GetText("ShortMultiForm", "_AstrandTestInfo");
    texts.astrandShort = t.GetText("ShortMultiForm", "_AstrandShort");
    texts.ymcaTestInfo = t.GetText("ShortMultiForm", "_YMCATestInfo");
    texts.ymcaShort = t.GetText("ShortMultiForm", "_YMCAShort");
    texts.whoTestInfo = t.GetText("ShortMultiForm", "_WHOTestInfo");
    texts.whoShort = t.GetText("ShortMultiForm", "_WHOShort");
    return texts;
}

RowMessageLines RouteRowMessage(std::string message, const RowMessageTexts& t) {
    RowMessageLines lines;
    // These two branches shorten the message itself, so the checks below search the shortened
    // text, not the original. If both suggestions occur, workload wins.
    if (ContainsAny(message, {&t.workloadSuggestion})) {
        message = ShortAdvice(message, t.workloadSuggestionShort);
        lines.line1 = message;
        lines.shown = true;
    } else if (ContainsAny(message, {&t.heartRateSuggestion})) {
        message = ShortAdvice(message, t.heartRateSuggestionShort);
        lines.line2 = message;
        lines.shown = true;
    }
    if (ContainsAny(message, {&t.finalHrLimitsShort, &t.workloadChangedShort, &t.hrTooHi, &t.hrTooLo})) {
        lines.line2 = message;
        lines.shown = true;
    }
    if (ContainsAny(message, {&t.workloadSelectOver, &t.astrandControlDone, &t.manualTestInfo,
                              &t.connectionFailed, &t.testStarted, &t.astrandControlStart})) {
        lines.line1 = message;
        lines.shown = true;
    }
    if (ContainsAny(message, {&t.finishAfter2nd, &t.hrNotSteady, &t.testSuccesfull, &t.testFailed,
                              &t.cooldownStart, &t.connectionLost, &t.connectionBack})) {
        lines.line1 = message;
        // An empty string is a set value and clears the second line, whereas leaving it unset
        // would keep the old text there. It also discards what an earlier check put into the
        // second line.
        lines.line2 = std::string();
        lines.shown = true;
    }
    const std::pair<const std::string*, const std::string*> kinds[] = {{&t.astrandTestInfo, &t.astrandShort},
                                                                       {&t.ymcaTestInfo, &t.ymcaShort},
                                                                       {&t.whoTestInfo, &t.whoShort}};
    // The first kind found wins and replaces only the first line; a second line set above stays.
    for (const auto& [info, shortName] : kinds)
        if (ContainsAny(message, {info})) {
            lines.line1 = *shortName;
            lines.shown = true;
            break;
        }
    return lines;
}
