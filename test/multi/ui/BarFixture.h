#pragma once
// A multi-ergometer test under the program's bar: the bar owns the
// controller as in the program; panels are RecordingPanels unless the test
// makes Qt ones (makePanel), and rows are docked in the bar.
#include <QPointer>

#include "multi/MultiFixture.h"
#include "multi/ui/MainMultiForm.h"
#include "multi/ui/ScopedMultiSettings.h"
#include "multi/ui/ShortMultiForm.h"
#include "support/ui/RunWindowHarness.h"

class BarWindowFactory : public MultiWindowFactory {
public:
    BarWindowFactory(QPointer<TMainMultiForm>& bar, PanelMaker makePanel)
        : bar_(bar), makePanel_(std::move(makePanel)) {}
    MultiBar* CreateBar(MainMultiBikeCtrl& controller) override {
        bar_ = new TMainMultiForm(controller);
        return bar_.data();
    }
    std::unique_ptr<MultiPanel> CreatePanel(SingleMultiTestCtrl& controller, bool separateWindow,
                                            int index) override {
        if (!makePanel_) return std::make_unique<RecordingPanel>(controller, separateWindow, index);
        std::unique_ptr<MultiPanel> panel = makePanel_(controller, separateWindow, index);
        if (auto* row = dynamic_cast<QWidget*>(panel.get()); row && !separateWindow) bar_->AddRow(row);
        return panel;
    }

private:
    QPointer<TMainMultiForm>& bar_;
    PanelMaker makePanel_;
};

class BarFixture : public MultiFixture {
protected:
    void TearDown() override {
        if (barWindow) delete barWindow.data();
        MultiFixture::TearDown();
    }

    // Runs a test whose controller the bar owns; false when it did not start.
    bool RunUnderBar(const MultiChoice& choice) {
        MultiServices s;
        s.settings = std::make_unique<ScriptedSettingsChoice>(choice, true);
        s.windows = std::make_unique<BarWindowFactory>(barWindow, makePanel);
        s.screens = std::make_unique<FakeScreens>(monitors);
        s.mainWindow = std::make_unique<RecordingMultiMainWindow>(mainWindow);
        s.analysis = std::make_unique<RecordingAnalysisOpener>(opened);
        s.bikes = FakeBikes();
        auto owned = std::make_unique<MainMultiBikeCtrl>(std::move(s));
        if (!owned->Run()) return false;
        underBar = owned.release();
        return true;
    }

    SingleMultiTestCtrl& BarBike(int i) { return *underBar->BikeControllers().at(static_cast<size_t>(i)); }
    RecordingPanel& BarPanel(int i) { return dynamic_cast<RecordingPanel&>(BarBike(i).Panel()); }
    TMainMultiForm& Bar() { return *barWindow; }
    // Rows made by TShortMultiForm on the test's clock.
    void UseRows() {
        makePanel = [this](SingleMultiTestCtrl& controller, bool, int index) -> std::unique_ptr<MultiPanel> {
            return std::make_unique<TShortMultiForm>(controller, index, clock.Get());
        };
    }

    ScopedMultiSettings multiSettings;
    QPointer<TMainMultiForm> barWindow;
    MainMultiBikeCtrl* underBar = nullptr;  // owned by the bar
    ManualClock clock;
};
