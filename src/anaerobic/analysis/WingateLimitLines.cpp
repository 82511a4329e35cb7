#include "anaerobic/analysis/WingateLimitLines.h"

#include <algorithm>

namespace {

// The limits the window starts from and Default goes back to: the first
// second is left out, the stretch ends at the last average point.
constexpr double kDefaultStartLimit = 1.0;
// A line dragged past the other keeps this gap to it.
constexpr int kLineGap = 2;

}  // namespace

WingateLimitLines::WingateLimitLines(TimeToPixel toPixel, PixelToTime toTime)
    : toPixel_(std::move(toPixel)), toTime_(std::move(toTime)) {}

void WingateLimitLines::Place(double first, double last, double shownFrom, double shownTo) {
    hasCurve_ = true;
    firstX_ = first;
    lastX_ = last;
    if (startLimit_ == 0 && endLimit_ == 0) {
        startPixel_ = toPixel_(firstX_);
        endPixel_ = toPixel_(lastX_);
        endLimit_ = lastX_;
        startLimit_ = kDefaultStartLimit;
    } else {
        startPixel_ = toPixel_(startLimit_);
        endPixel_ = toPixel_(endLimit_);
    }
    const int left = toPixel_(shownFrom);
    const int right = toPixel_(shownTo);
    startVisible_ = startPixel_ >= left && startPixel_ <= right;
    endVisible_ = endPixel_ >= left && endPixel_ <= right;
}

void WingateLimitLines::NoCurve() {
    hasCurve_ = false;
    startVisible_ = endVisible_ = false;
    SetButtons(false);
}

void WingateLimitLines::DragOver(Line line, int mouseX) {
    const double span = endLimit_ - startLimit_;
    limitsEnabled_ = span > 1 || endLimit_ == 1.0 || startLimit_ == 0;
    int dragX = mouseX;
    if (line == Line::Start) {
        dragX = std::max(dragX, toPixel_(firstX_));
        startPixel_ = dragX;
        startLimit_ = toTime_(dragX);
        // The lines are not stopped at each other: only where it is drawn moves.
        if (span <= 0) startPixel_ = endPixel_ - kLineGap;
    } else {
        dragX = std::min(dragX, toPixel_(lastX_));
        endPixel_ = dragX;
        endLimit_ = toTime_(dragX);
        if (span <= 0) endPixel_ = startPixel_ + kLineGap;
    }
}

void WingateLimitLines::EndDrag() { SetButtons(true); }

void WingateLimitLines::Default() {
    startPixel_ = toPixel_(kDefaultStartLimit);
    endPixel_ = toPixel_(lastX_);
    endLimit_ = lastX_;
    startLimit_ = kDefaultStartLimit;
    SetButtons(false);
}

void WingateLimitLines::Zoomed(double first, double last, double shownFrom, double shownTo) {
    Place(first, last, shownFrom, shownTo);
    SetButtons(false);
}

void WingateLimitLines::ZoomReset(double first, double last, double shownFrom, double shownTo) {
    Place(first, last, shownFrom, shownTo);
    SetButtons(true);
}
