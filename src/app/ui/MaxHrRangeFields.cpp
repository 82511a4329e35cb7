#include "app/ui/MaxHrRangeFields.h"

#include <optional>

#include "base/FormatSettings.h"
#include "exercise/frame/MaxHrCalculator.h"

namespace {

std::optional<int> Age(const std::string& text) {
    if (text == "H") return kHighestAge;
    const std::optional<long long> value = Format::ParseInt(text);
    if (!value) return std::nullopt;  // the fields hold three characters at most
    return static_cast<int>(*value);
}

}  // namespace

MaxHrRangeCheck CheckMaxHrRangeFields(const std::array<MaxHrRangeField, 3>& fields) {
    bool anyTicked = false;
    bool anyH = false;
    for (const MaxHrRangeField& field : fields) {
        anyTicked = anyTicked || field.ticked;
        anyH = anyH || field.high == "H";
    }
    if (!anyTicked) return {MaxHrRangeCheck::NothingTicked, {}};
    if (!anyH) return {MaxHrRangeCheck::UseH, {}};

    MaxHrRangeCheck check;
    for (size_t k = 0; k < fields.size(); ++k) {
        int low = -1;
        int high = -1;
        if (fields[k].ticked) {
            const std::optional<int> lowAge = fields[k].low == "H" ? std::nullopt : Age(fields[k].low);
            const std::optional<int> highAge = Age(fields[k].high);
            if (!lowAge || !highAge) return {MaxHrRangeCheck::AgeNotNumber, {}};
            low = *lowAge;
            high = *highAge;
        }
        if (high < low) low = -1;
        check.ages[2 * k] = low;
        check.ages[2 * k + 1] = high;
    }
    const auto& a = check.ages;
    switch (MaxHrCalculator::CheckAgeRanges(a[0], a[1], a[2], a[3], a[4], a[5])) {
        case 0: check.result = MaxHrRangeCheck::Ok; break;
        case 1: check.result = MaxHrRangeCheck::Overlap; break;
        default: check.result = MaxHrRangeCheck::NotAll; break;
    }
    return check;
}

MaxHrRangeField MaxHrFieldFor(int low, int high) {
    if (low < 0 || high <= 0) return {};
    return {true, std::to_string(low), high == kHighestAge ? "H" : std::to_string(high)};
}
