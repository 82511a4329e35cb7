#include "exercise/frame/ClassifyText.h"

#include "config/TextCtrl.h"
#include "exercise/frame/BaseAnalyze.h"

std::string ClassifyText(int classNumber) {
    auto& texts = TextCtrl::Instance();
    switch (classNumber) {
    case 0: return texts.GetText("Classify", "Classify0");
    case 1: return texts.GetText("Classify", "Classify1");
    case 2: return texts.GetText("Classify", "Classify2");
    case 3: return texts.GetText("Classify", "Classify3");
    case 4: return texts.GetText("Classify", "Classify4");
    case 5: return texts.GetText("Classify", "Classify5");
    case 6: return texts.GetText("Classify", "Classify6");
    case 7: return texts.GetText("Classify", "Classify7");
    case 8: return texts.GetText("Classify", "Classify8");
    default: return {};
    }
}

std::string NormNote(const BaseAnalyze& analysis) {
    const bool normClass = analysis.ClassNumber >= 1 && analysis.ClassNumber <= 7;
    if (!normClass || !analysis.NormRowIsStandIn) return {};
    return TextCtrl::Instance().GetText("Classify", "_NoPublishedNorm");
}
