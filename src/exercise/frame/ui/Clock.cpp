/*
 * Runs an analogue clock face from a TPTimer and paints it. Each timer event hands the timer's
 * count to face_, which answers the minute, the second and whether the alarm is due; the widget
 * then asks for a repaint and emits its signals. paintEvent takes the hands' positions from face_
 * and the lengths from geometry_, which resizeEvent works out anew for each size.
 */
#include "exercise/frame/ui/Clock.h"

#include <QPainter>
#include <QResizeEvent>
#include <cmath>

#include "base/Beeper.h"
#include "base/ui/GuardedSlot.h"

TClock::TClock(QWidget* parent, CIxoTimer::Clock clock) : QWidget(parent), timer_(this, std::move(clock)) {
    setObjectName("Clock");
    resize(200, 200);
    setMinimumSize(60, 60);
    connect(&timer_, &TPTimer::OnTimer, this, Guarded(this, &TClock::OnTimer));
    ResetClock();
}

void TClock::ResetClock() {
    timer_.SetEnabled(false);
    face_.Reset();
}

void TClock::StartClock() {
    timer_.SetEnabled(true);
    // Repaints at once, so a face cleared by ResetClock shows without waiting for the first timer
    // event.
    update();
}

void TClock::StopClock() { timer_.SetEnabled(false); }

void TClock::OnTimer() {
    const ClockFace::Update now = face_.Advance(timer_.CounterReal());
    update();
    Q_EMIT OnEverySecond(now.minute, now.second);
    if (now.alarm) {
        // The beep comes before the signal, so a slow slot cannot hold it back.
        if (beepWhenAlarm_) Beeper::Instance().Beep();
        Q_EMIT OnAlarm(now.minute, now.second);
    }
}

void TClock::resizeEvent(QResizeEvent* event) {
    geometry_ = ClockFace::ForSize(event->size().width(), event->size().height());
    QWidget::resizeEvent(event);
}

void TClock::paintEvent(QPaintEvent*) {
    constexpr double kPi = 3.14159265358979;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int cx = width() / 2, cy = height() / 2;
    const int r = geometry_.radius;
    const int bevel = r + 4;
    p.setBrush(Qt::NoBrush);
    // The bevel: grey on the upper-left half, white on the other.
    p.setPen(QPen(QColor(128, 128, 128), 2));
    // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock: this one
    // runs from 45 to 225 degrees.
    p.drawArc(QRect(cx - bevel, cy - bevel, 2 * bevel, 2 * bevel), 45 * 16, 180 * 16);
    p.setPen(QPen(Qt::white, 2));
    p.drawArc(QRect(cx - bevel, cy - bevel, 2 * bevel, 2 * bevel), 225 * 16, 180 * 16);
    p.setPen(QPen(Qt::black, 1));
    p.drawEllipse(QPoint(cx, cy), r, r);
    for (int i = 0; i < 60; ++i) {
        const double angle = i * 6 * 3.14 / 180;
        // Every fifth tick is longer: with r = 100 it starts at 90, the others at 95.
        const int inner = i % 5 == 0 ? r - r / 10 : r - r / 20;
        p.drawLine(cx + static_cast<int>(std::cos(angle) * r), cy - static_cast<int>(std::sin(angle) * r),
                   cx + static_cast<int>(std::cos(angle) * inner), cy - static_cast<int>(std::sin(angle) * inner));
    }
    // Minute hand: a filled triangle.
    const double minuteAngle = kPi / 2 - kPi * face_.Minute() * 6 / 180;
    // Widget y grows downwards, so the sine is subtracted to make angles turn counter-clockwise.
    const auto point = [&](double phi, int distance) {
        return QPoint(static_cast<int>(cx + std::cos(phi) * distance), static_cast<int>(cy - std::sin(phi) * distance));
    };
    // The two base corners lie 135 degrees to either side of the tip, that is, 7 pixels out behind
    // the centre.
    const double side = 135 * kPi / 180;
    const QPoint triangle[3] = {point(minuteAngle - side, 7), point(minuteAngle + side, 7),
                                point(minuteAngle, geometry_.minuteHand)};
    p.setBrush(Qt::black);
    p.drawPolygon(triangle, 3);
    // Second hand, pointing up at 0 and turning clockwise.
    const double secondAngle = kPi / 2 - kPi * face_.Second() * 6 / 180;
    p.setPen(QPen(Qt::red, 1));
    p.drawLine(QPoint(cx, cy), point(secondAngle, geometry_.secondHand));
}
