#pragma once
// What a run window shows while the ergometer's link is lost: a red line
// over the readings, and a line for its instructions when the link is lost
// and when it is back.
#include <QLabel>
#include <initializer_list>
#include <string>

class TLinkLossNotice : public QLabel {
    Q_OBJECT
public:
    // `text` is what the notice says; the run windows' own text when empty.
    explicit TLinkLossNotice(QWidget* parent, std::string text = {});

    // Shows the notice while `lost`; at the loss the window's reading labels
    // show "-", and its heart-rate label, if any, "–" as for any heart rate not
    // read, since what they show was measured before it. Answers the
    // instruction line of a change ("_ConnectionLost", "_ConnectionBack"),
    // empty when nothing changed.
    std::string Update(bool lost, std::initializer_list<QLabel*> readings, QLabel* heartRate = nullptr);
    // Hidden again without a word, for a new run.
    void Reset();
    bool IsLost() const { return lost_; }

private:
    std::string text_;
    bool lost_ = false;
};
