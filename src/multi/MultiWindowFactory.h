#pragma once
// Builds the windows of a multi-ergometer test: the bar and the ergometers'
// panels, in the layout the settings dialog chose.
#include <memory>

class MainMultiBikeCtrl;
class MultiBar;
class MultiPanel;
class SingleMultiTestCtrl;

class MultiWindowFactory {
public:
    virtual ~MultiWindowFactory() = default;
    // The bar, not shown yet. Not owned by the controller: the bar owns the
    // controller and goes when the controller is deleted (MultiBar::ControllerGone).
    virtual MultiBar* CreateBar(MainMultiBikeCtrl& controller) = 0;
    // The panel of ergometer `index`, not shown yet: a window of its own, or a
    // row docked in the bar (odd rows take the alternate colour).
    virtual std::unique_ptr<MultiPanel> CreatePanel(SingleMultiTestCtrl& controller, bool separateWindow,
                                                    int index) = 0;
};
