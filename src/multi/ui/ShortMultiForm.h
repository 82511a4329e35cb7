#pragma once
// The panel of one ergometer as a row of the multi-ergometer bar: person
// strip, clock, values, workload buttons, Borg box, lamps and two short
// message lines, without a chart.
#include "multi/RowMessageRouting.h"
#include "multi/ui/BaseMultiForm.h"

class TShortMultiForm : public TBaseMultiForm {
    Q_OBJECT
public:
    // Odd rows take the highlight-text colour so the rows alternate.
    TShortMultiForm(PanelOwner& controller, int index, CIxoTimer::Clock clock = {});

    void AddChartPoint(int, int, int) override {}
    void ShowSuggestion(const std::string& text) override;
    void ClearSuggestion() override;
    void DrawMaxHrLines() override {}
    void SetWorkloadUnit(int manualMode) override;
    void SetTestKind(MultiTestKind kind) override;
    void Relayout() override {}
    void DrawFutureWorkload() override {}

    // Where the second message line starts, in design pixels (14 or 28).
    int Info2Top() const { return info2Top_; }
    // The first line is centred in the row when the second is empty.
    bool Info1Centred() const { return Info1Label->alignment() & Qt::AlignVCenter; }

    QFrame *TopPanel, *WorkloadPanel, *BottomPanel, *Bevel;
    QLabel *Info1Label, *Info2Label, *IProtocolLabel;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Arrange();
    void ApplyMessageLayout();
    void PlaceMessages();
    void PaintAlternateRow();
    // Column widths from the table the bar's headings share.
    void ApplyColumns();
    void PlaceOverlays();

    QWidget* messages_ = nullptr;
    QWidget* buttons_ = nullptr;
    int personSettingsWidth_ = 442;
    int info2Top_ = 28;
};
