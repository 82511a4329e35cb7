#include "exercise/frame/ResultGap.h"

#include "config/TextCtrl.h"

std::string ResultGapText(ResultGap gap) {
    const TextCtrl& t = TextCtrl::Instance();
    switch (gap) {
        case ResultGap::None: return {};
        case ResultGap::LevelWithoutHeartRate:
            return t.GetText("BaseAnalyze", "_NoResultLevelWithoutHeartRate");
        case ResultGap::StageWithoutHeartRate:
            return t.GetText("BaseAnalyze", "_NoResultStageWithoutHeartRate");
        case ResultGap::HeartRateNotRising: return t.GetText("BaseAnalyze", "_NoResultHeartRateNotRising");
        case ResultGap::NoUptake: return t.GetText("BaseAnalyze", "_NoResultNoUptake");
        case ResultGap::OutOfTable: return t.GetText("BaseAnalyze", "_NoResultOutOfTable");
        case ResultGap::NoBodyWeight: return t.GetText("BaseAnalyze", "_NoResultNoBodyWeight");
        case ResultGap::TooFewPwcStages: return t.GetText("BaseAnalyze", "_NoResultTooFewPwcStages");
        case ResultGap::EqualPwcHeartRates: return t.GetText("BaseAnalyze", "_NoResultEqualPwcHeartRates");
        case ResultGap::NoAcceptedHeartRate: return t.GetText("BaseAnalyze", "_NoResultNoAcceptedHeartRate");
        case ResultGap::OutsideNomogram: return t.GetText("BaseAnalyze", "_NoResultOutsideNomogram");
        case ResultGap::HrFactorUnread: return t.GetText("BaseAnalyze", "_NoResultHrFactorUnread");
        case ResultGap::NoFinalHeartRate: return t.GetText("BaseAnalyze", "_NoResultNoFinalHeartRate");
    }
    return {};
}
