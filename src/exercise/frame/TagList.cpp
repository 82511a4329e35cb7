#include "exercise/frame/TagList.h"

#include <cstdio>

std::string FormatTagTime(unsigned seconds) {
    const unsigned hours = seconds / 3600;
    const unsigned minutes = seconds / 60 % 60;
    const unsigned secs = seconds % 60;
    char text[32];
    if (hours != 0)
        std::snprintf(text, sizeof text, "%02u:%02u:%02u", hours, minutes, secs);
    else
        std::snprintf(text, sizeof text, "%02u:%02u", minutes, secs);
    return text;
}

unsigned ParseTagTime(const std::string& text) {
    unsigned parts[3] = {};
    int count = 0;
    size_t i = 0;
    while (i <= text.size()) {
        if (count == 3) return 0;
        size_t digits = 0;
        unsigned value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 6) {
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0) return 0;
        parts[count++] = value;
        if (i == text.size()) break;
        if (text[i] != ':') return 0;
        ++i;
    }
    if (count == 2) return parts[0] * 60 + parts[1];
    if (count == 3) return parts[0] * 3600 + parts[1] * 60 + parts[2];
    return 0;
}

bool TagList::Add() {
    if (!CanAdd()) return false;
    rows_.push_back({std::to_string(rows_.size() + 1), FormatTagTime(0)});
    Select(static_cast<int>(rows_.size()) - 1);
    return true;
}

bool TagList::Remove() {
    if (rows_.size() <= 1 || !selected_) return false;
    const int removed = *selected_;
    const int next = removed == static_cast<int>(rows_.size()) - 1 ? removed - 1 : removed;
    rows_.erase(rows_.begin() + removed);
    if (rows_.size() > 1)
        Select(next);
    else
        Select(std::nullopt);
    return true;
}

bool TagList::Stamp() {
    if (!CanStamp()) return false;
    const int row = *selected_;
    rows_[row].time = FormatTagTime(counter_);
    if (row + 1 < static_cast<int>(rows_.size()))
        selected_ = row + 1;
    else
        selected_.reset();
    stampArmed_ = false;
    return true;
}

void TagList::Select(std::optional<int> row) {
    if (row && (*row < 0 || *row >= static_cast<int>(rows_.size()))) row.reset();
    selected_ = row;
    stampArmed_ = true;
}

void TagList::SetDescription(int row, const std::string& text) {
    if (row >= 0 && row < static_cast<int>(rows_.size())) rows_[row].description = text;
}

void TagList::StartClock() {
    for (auto& row : rows_) row.time = FormatTagTime(0);
    counter_ = 0;
}

std::vector<TestTag> TagList::GetTags(double testCreated, const std::string& tableName) const {
    std::vector<TestTag> tags;
    for (const auto& row : rows_) {
        TestTag tag;
        tag.TestCreated = testCreated;
        tag.TableName = tableName;
        tag.Seconds = static_cast<int32_t>(ParseTagTime(row.time));
        tag.Info = row.description;
        tags.push_back(tag);
    }
    return tags;
}
