#pragma once
// What a bike's test asks of the multi-ergometer test that owns it
// (MainMultiBikeCtrl): the options every bike reads, the shared windows and
// beat, and the buttons a bike's change refreshes. The bike knows its owner
// only through this, so the owner includes the bike and never the other way
// round.
#include <chrono>

#include "exercise/frame/Test.h"
#include "multi/MultiTestKind.h"

class MultiBar;
class MultiScreens;
class MultiWindowFactory;

class BikeOwner {
public:
    virtual ~BikeOwner() = default;

    // ---- the options every bike reads ----
    virtual MultiTestKind Kind() const = 0;
    virtual bool Cooldown() const = 0;
    virtual int Metronome() const = 0;
    virtual bool Borg() const = 0;
    virtual int ManualMode() const = 0;
    virtual bool SeparateWindows() const = 0;

    // ---- what the bikes share ----
    virtual MultiBar* Bar() const = 0;
    virtual MultiWindowFactory& Windows() const = 0;
    virtual const MultiScreens& Screens() const = 0;
    virtual const Test::BikeSource& Bikes() const = 0;
    // When a bike's test beat starts from `now`: bikes started together share one.
    virtual std::chrono::steady_clock::time_point BeatStart(std::chrono::steady_clock::time_point now) = 0;

    // ---- after a bike's change ----
    virtual void UpdateStartButtons() = 0;
    virtual void UpdateSaveButton() = 0;
};
