#include "multi/MultiRowColumns.h"

#include <algorithm>

namespace {

// The design row at 96 dpi and 8 pt: port, person strip, clock, three
// values, workload buttons and the Borg box.
constexpr std::array<int, MultiRowColumns::kColumns> kDesignWidths = {128, 284, 109, 80, 112, 131, 116, 130};

}  // namespace

MultiRowColumns::MultiRowColumns() : widths_(kDesignWidths) {}

void MultiRowColumns::Fit(Column column, int width) { widths_[column] = std::max(widths_[column], width); }

int MultiRowColumns::Left(Column column) const {
    int left = 0;
    for (int c = 0; c < column; ++c) left += widths_[c];
    return left;
}
