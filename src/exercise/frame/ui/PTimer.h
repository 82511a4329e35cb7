#pragma once
// A window timer whose elapsed count follows a steady clock.
#include <QObject>
#include <QTimer>

#include "exercise/frame/ClockFace.h"

class TPTimer : public QObject {
    Q_OBJECT
public:
    explicit TPTimer(QObject* parent = nullptr, CIxoTimer::Clock clock = {});

    void SetEnabled(bool enabled);
    bool Enabled() const { return count_.Enabled(); }
    // Stops the timer: a new interval needs a new enabling.
    void SetInterval(unsigned ms);
    unsigned Interval() const { return count_.Interval(); }
    unsigned CounterReal() const { return count_.CounterReal(); }
    unsigned Counter() const { return count_.Counter(); }

Q_SIGNALS:
    void OnTimer();

public Q_SLOTS:
    // The window timer's event.
    void OnInternalTimer();

private:
    PrecisionCount count_;
    QTimer timer_;
};
