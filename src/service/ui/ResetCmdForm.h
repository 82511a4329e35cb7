#pragma once
#include <QRect>
#include <functional>
#include <optional>

#include "service/ui/ExchangeDialog.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class RadioGroup;

// "Change Control Mode": asks the technician to switch the ergometer off and
// on, then offers its command type. Abort closes it until Save is pressed;
// from then on the controller's exchange runs and closing is refused. As its
// texts arrive it grows, staying within the screen's available area.
class ResetCmdForm : public ExchangeDialog {
    Q_OBJECT
public:
    // Save hands the chosen type to `sendCommandType`, which starts the exchange.
    explicit ResetCmdForm(std::function<void(int)> sendCommandType, QWidget* parent = nullptr);

    void SetProgress(int position);
    void SetStatusText(const QString& text);
    // The waiting animation.
    void SetWaiting(bool on);
    // -1 selects nothing.
    void SetCommandType(int type);
    // The type group and Save.
    void SetChoiceEnabled(bool on);
    // While on, Abort is disabled and closing is refused.
    void SetBusy(bool on);
    // Closes with OK.
    void CloseDialog();
    // The candidate ports the system refused, one a line, below the status; hidden while "".
    void SetRefusals(const QString& text);
    // Keeps the dialog within `area` in place of its screen's available area.
    void KeepWithin(const QRect& area) { area_ = area; }

    void PointTimerTimer();
    void SaveButtonClick();

    bool IsBusy() const { return busy_; }
    bool IsWaiting() const;
    QString StatusText() const;
    QString RefusalText() const;
    int Progress() const;
    int CommandType() const;

protected:
    bool ExchangeRunning() const override { return busy_; }
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows `text` in `label`, and gives a screen reader the text as it is.
    void Show(QLabel& label, const QString& text);
    // Takes the height the texts need at the dialog's width, and never less than it has.
    void FitTexts();
    QRect Area() const;

    std::function<void(int)> sendCommandType_;
    QLabel* mainLabel_;
    QLabel* refusalLabel_;
    QProgressBar* progressBar_;
    RadioGroup* type_;
    QPushButton* abortButton_;
    QPushButton* saveButton_;
    QTimer* pointTimer_;
    int dots_ = 0;
    bool busy_ = false;
    std::optional<QRect> area_;
};
