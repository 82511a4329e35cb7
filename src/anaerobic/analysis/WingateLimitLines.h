#pragma once
// The two lines the user drags over the Wingate power chart to mark the
// analysed stretch, and the state of the Set Limits and Default buttons. The
// chart's mapping between time (s) and pixel is handed in, so the rules run
// without a chart.
#include <functional>

class WingateLimitLines {
public:
    using TimeToPixel = std::function<int(double seconds)>;
    using PixelToTime = std::function<double(int pixel)>;
    enum class Line { Start, End };

    WingateLimitLines(TimeToPixel toPixel, PixelToTime toTime);

    // Puts the lines where the limits are, after every change of the chart's
    // range or size. `first` and `last` are the average curve's first and last
    // times, `shownFrom` and `shownTo` the time axis's current range. The
    // first placement puts the lines on `first` and `last` and sets the
    // limits to 1 s and `last`.
    void Place(double first, double last, double shownFrom, double shownTo);
    // Without an average curve there is nothing to limit: the lines hide and
    // the buttons stay disabled.
    void NoCurve();

    // The mouse at `mouseX` while `line` is dragged: it never goes left of
    // the first average point (start) or right of the last (end).
    void DragOver(Line line, int mouseX);
    void EndDrag();
    // Back to 1 s ... the last average time.
    void Default();
    // A rectangle zoom and its reset: the lines follow, the buttons change.
    void Zoomed(double first, double last, double shownFrom, double shownTo);
    void ZoomReset(double first, double last, double shownFrom, double shownTo);
    bool HasCurve() const { return hasCurve_; }

    double StartLimit() const { return startLimit_; }
    double EndLimit() const { return endLimit_; }
    double FirstX() const { return firstX_; }
    double LastX() const { return lastX_; }
    int StartPixel() const { return startPixel_; }
    int EndPixel() const { return endPixel_; }
    bool StartVisible() const { return startVisible_; }
    bool EndVisible() const { return endVisible_; }
    bool LimitsEnabled() const { return limitsEnabled_; }
    bool DefaultEnabled() const { return defaultEnabled_; }

private:
    void SetButtons(bool enabled) { limitsEnabled_ = defaultEnabled_ = enabled; }

    TimeToPixel toPixel_;
    PixelToTime toTime_;
    double startLimit_ = 0, endLimit_ = 0;
    double firstX_ = 0, lastX_ = 0;
    int startPixel_ = 0, endPixel_ = 0;
    bool startVisible_ = false, endVisible_ = false;
    bool limitsEnabled_ = false, defaultEnabled_ = false;
    bool hasCurve_ = false;
};
