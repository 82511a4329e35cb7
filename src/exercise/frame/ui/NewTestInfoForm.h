#pragma once
// The dialog in which the operator names the supervisor and adds free
// information to a test about to be stored; a PWC run also shows its result.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

class TNewTestInfoForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSupervisorLength = 49;
    static constexpr int kAdditionalInfoLength = 239;

    explicit TNewTestInfoForm(QWidget* parent = nullptr);

    void ShowPwcResults(int targetHeartRate, float pwc, float pwcPerKg);
    // The text the information memo starts with when the dialog is shown (empty by default).
    void PresetAdditionalInfo(const QString& text) { presetInfo_ = text; }

    QString Supervisor() const { return supervisor_->text(); }
    QString AdditionalInfo() const { return additional_->toPlainText(); }
    QLineEdit* SupervisorEdit() const { return supervisor_; }
    QPlainTextEdit* AdditionalInfoMemo() const { return additional_; }
    QLabel* PwcLabel() const { return pwcLabel_; }
    QLineEdit* PwcEdit() const { return pwcEdit_; }
    QLineEdit* PwcKgEdit() const { return pwcKgEdit_; }
    QWidget* PwcPanel() const { return pwcPanel_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void KeepOneParagraph();

    QString presetInfo_;
    QLineEdit* supervisor_;
    QPlainTextEdit* additional_;
    QWidget* pwcPanel_;
    QLabel* pwcLabel_;
    QLineEdit* pwcEdit_;
    QLineEdit* pwcKgEdit_;
};
