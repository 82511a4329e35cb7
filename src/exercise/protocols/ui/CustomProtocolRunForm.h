#pragma once
// The run window of a custom protocol test: one CustomProtocol engine on the
// window's own copy of the protocol, the display labelled by the protocol's
// mode, the equivalent power of the oxygen modes, the coming workload drawn as
// the user chose, and the stored record.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "data/IxoProtocols.h"
#include "data/IxoTests.h"
#include "data/TestKindRecords.h"
#include "exercise/frame/ui/BaseTestForm.h"
#include "exercise/protocols/CustomProtocol.h"

class ComingWorkload;

class TCustomProtocolRunForm : public TBaseTestForm {
    Q_OBJECT
public:
    enum DrawOption { DontDraw = 0, TenSecondsAhead = 1, WholeProtocol = 2 };

    // The option dialog runs through `runner` before the window shows.
    TCustomProtocolRunForm(WindowContext& context, const CIxoCustomProtocol& protocol,
                           CIxoTimer::Clock clock = {}, DialogRunner runner = RunDialogModally);
    ~TCustomProtocolRunForm() override;

    int DrawingOption() const { return option_; }
    const CIxoCustom& Record() const { return record_; }
    CustomProtocol* CurrentTest() const override { return test_.get(); }
    bool IsTestStopped() const { return testStopped_; }
    QGroupBox* PowerGroupBox() const { return powerGroup_; }
    QLabel* PowerLabel() const { return powerLabel_; }
    QPushButton* SettingsSpeedButton() const { return settingsButton_; }

    void SettingsSpeedButtonClick();
    // A fresh engine, and the drawing the option asks for in place of the one shown.
    virtual void RedrawComingWorkload();

protected:
    std::string GetTableName() override { return TestKindOf<CIxoCustom>::table; }
    bool StartTest() override;
    bool StopTest() override;
    void OnTestTick() override;
    bool PrepareTest() override;
    bool OpenAnalysis() override;
    bool SaveTest() override;
    void UpdateCaption() override;
    void PollBike() override;

private:
    std::unique_ptr<CustomProtocol> MakeTest();
    // A fresh engine; false, with the load failure shown, for a protocol the engine refuses.
    bool RenewTest();
    void WalkForDrawing(bool firstTenSeconds, ComingWorkload& drawing);
    void ActOnMessage(const TestParams::Message& message, unsigned second);
    void ShowTickSample(unsigned second);
    void ApplyModeTexts();
    CIxoCustomProtocol* CachedProtocol() const;
    double WeightKg() const;

    // The run keeps its own copy: the cached list may change while the window is open.
    CIxoCustomProtocol protocol_;
    std::unique_ptr<CustomProtocol> test_;
    CIxoCustom record_;
    int option_ = DontDraw;
    int lastPointSecond_ = 0;
    bool testStopped_ = false;
    QGroupBox* powerGroup_;
    QLabel* powerLabel_;
    QPushButton* settingsButton_;
};

// Runs the window modally on `protocol` for context.person; answers its result.
int RunCustomProtocolWindow(WindowContext& context, const CIxoCustomProtocol& protocol);
