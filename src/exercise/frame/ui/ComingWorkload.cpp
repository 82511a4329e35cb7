/*
 * Maps planned levels to chart points and gathers them: in mode 2, level 25 at second 30 becomes
 * (60, 2.5).
 */
#include "exercise/frame/ui/ComingWorkload.h"

std::optional<QPointF> ComingWorkload::Point(unsigned level, unsigned second, int mode) {
    if (level > 1500) return std::nullopt;
    return QPointF(2.0 * second, mode == 2 ? level * 0.1 : level);
}

void ComingWorkload::Add(unsigned level, unsigned second) {
    if (const auto point = Point(level, second, mode_)) points_.append(*point);
}
