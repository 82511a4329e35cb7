#include "exercise/frame/ResultNote.h"

#include "exercise/frame/BaseAnalyze.h"
#include "exercise/frame/ClassifyText.h"
#include "exercise/frame/ResultGap.h"

std::string ResultNote(const BaseAnalyze& analysis) {
    if (analysis.NoValueReason != ResultGap::None) return ResultGapText(analysis.NoValueReason);
    return NormNote(analysis);
}
