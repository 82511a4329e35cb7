#pragma once
// Power1-Power3 and Rate1-Rate3, columns 8 to 13 of the WHO and ramp tables.
// A workload is stored as its whole part.
#include <cstdint>

#include "data/CtrlStatement.h"
#include "data/IxoTests.h"

namespace ThreeStageColumns {

inline int32_t Whole(float workload) { return static_cast<int32_t>(workload); }

inline void Add(RowBinder& row, const CIxoThreeStages& t) {
    row.Add(Whole(t.Power1), Whole(t.Power2), Whole(t.Power3), t.Rate1, t.Rate2, t.Rate3);
}

inline void Read(const SqliteStatement& row, CIxoThreeStages& t) {
    t.Power1 = static_cast<float>(row.ColumnInt(8));
    t.Power2 = static_cast<float>(row.ColumnInt(9));
    t.Power3 = static_cast<float>(row.ColumnInt(10));
    t.Rate1 = row.ColumnInt(11);
    t.Rate2 = row.ColumnInt(12);
    t.Rate3 = row.ColumnInt(13);
}

}  // namespace ThreeStageColumns
