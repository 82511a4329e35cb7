#pragma once
// The rows of the tag window: descriptions the operator types and the test
// time each was stamped with, kept as the "mm:ss" / "hh:mm:ss" text shown.
#include <optional>
#include <string>
#include <vector>

#include "data/TestTag.h"

std::string FormatTagTime(unsigned seconds);
// Reads what FormatTagTime writes; anything else gives 0.
unsigned ParseTagTime(const std::string& text);

class TagList {
public:
    static constexpr int kMaxRows = 20;

    struct Row {
        std::string description;
        std::string time;
    };

    // Appends a row named by its number and selects it; false at the limit.
    bool Add();
    // Removes the selected row and selects its neighbour; a single row stays.
    bool Remove();
    // Stamps the selected row with the clock and moves the selection on; the
    // stamp button then waits for the operator's next selection.
    bool Stamp();

    void Select(std::optional<int> row);
    std::optional<int> Selected() const { return selected_; }
    void SetDescription(int row, const std::string& text);
    const std::vector<Row>& Rows() const { return rows_; }

    void StartClock();  // every row back to "00:00", the counter to 0
    void ClockTick() { ++counter_; }
    unsigned Counter() const { return counter_; }

    bool CanAdd() const { return rows_.size() < kMaxRows; }
    bool CanRemove() const { return selected_.has_value() && !rows_.empty(); }
    bool CanStamp() const { return selected_.has_value() && stampArmed_; }

    std::vector<TestTag> GetTags(double testCreated, const std::string& tableName) const;

private:
    std::vector<Row> rows_;
    std::optional<int> selected_;
    unsigned counter_ = 0;
    bool stampArmed_ = true;
};
