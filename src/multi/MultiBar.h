#pragma once
// The multi-ergometer bar as its controller (MainMultiBikeCtrl) drives it: the
// window with "Start All", "Delayed Start", "Save && Analyse" and "Close",
// the column headings of the rows, and the delayed-start timer. The bar owns
// its controller: closing it deletes the controller.
#include <string>

#include "multi/MultiScreens.h"

class MultiBar {
public:
    virtual ~MultiBar() = default;

    virtual void Show() = 0;
    // Closes the bar; its close handler deletes the controller, so the
    // controller calls this last.
    virtual void Close() = 0;
    virtual void Repaint() = 0;
    virtual void StopStartTimer() = 0;
    // The controller is being deleted: the bar forgets it and goes too.
    virtual void ControllerGone() = 0;

    virtual void SetCaption(const std::string& caption) = 0;
    // The translated "Multi Ergometer Test" heading the caption is built on.
    virtual std::string Heading() const = 0;
    // The heading of the workload column.
    virtual void SetWorkloadHeading(const std::string& text) = 0;
    // "Start All" and "Delayed Start" together.
    virtual void SetStartButtonsEnabled(bool enabled) = 0;
    virtual void SetSaveEnabled(bool enabled) = 0;

    // Where the bar is and how large, before it is placed.
    virtual ScreenRect Geometry() const = 0;
    // The height of the column headings' panel.
    virtual int LabelPanelHeight() const = 0;
    // One window per ergometer: a strip without column headings.
    virtual void PlaceAsStrip(const ScreenRect& rect) = 0;
    // One row per ergometer: the headings shown, the Borg heading only with Borg.
    virtual void PlaceAsStack(const ScreenRect& rect, bool borgColumn) = 0;
};
