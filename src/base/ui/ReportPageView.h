#pragma once
// One report page on screen at 100 %: the paper's real size at the screen's
// resolution, on a grey desk with a margin of 5 % and a 2-pixel shadow.
#include <QWidget>

#include "base/Report.h"

class ReportPageView : public QWidget {
    Q_OBJECT
public:
    ReportPageView(const report::Report& report, QWidget* parent);

    void SetPage(int index);  // zero-based; -1 shows the desk only
    QSize sizeHint() const override;
    QRect PageRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize PagePixels() const;
    int Margin() const;

    const report::Report& report_;
    int page_ = -1;
};
