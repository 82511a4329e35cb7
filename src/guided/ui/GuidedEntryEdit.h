#pragma once
// A typed value with up and down buttons. Unlike a spin box it keeps whatever
// was typed from the keys it lets through (digits, backspace, '.'), so the
// script, not the widget, judges a wrong entry.
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

class TGuidedEntryEdit : public QWidget {
    Q_OBJECT
public:
    explicit TGuidedEntryEdit(QWidget* parent = nullptr);

    void SetRange(int low, int high);
    void SetPosition(int position);
    int Position() const { return position_; }
    int Low() const { return low_; }
    int High() const { return high_; }
    // One step of the up or down button from the typed value (from the
    // position when the text is no integer), kept inside the range.
    void Step(int steps);

    QLineEdit* Edit;
    QToolButton* UpButton;
    QToolButton* DownButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int low_ = 0, high_ = 250, position_ = 0;
};
