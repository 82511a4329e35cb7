#pragma once
// The tag window of a run window: free-text tags the operator stamps with the
// test time at which they happened.
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <vector>

#include "exercise/frame/TagList.h"

class TTagForm : public QWidget {
    Q_OBJECT
public:
    explicit TTagForm(QWidget* parent = nullptr);

    void StartTagClock();
    void StopTagClock();
    std::vector<TestTag> GetTags(double testCreated, const std::string& tableName) const {
        return list_.GetTags(testCreated, tableName);
    }
    void UpdateButtons();

    bool IsClockRunning() const { return timer_.isActive(); }
    QTreeWidget* View() const { return view_; }

public Q_SLOTS:
    void TagIndexTimerTimer();
    void AddTagBitBtnClick();
    void RemoveTagBitBtnClick();
    void StopBitBtnClick();

private:
    void TranslateForm();
    void ShowRows();
    void ShowSelection();

    TagList list_;
    QGroupBox* group_;
    QPushButton* add_;
    QPushButton* remove_;
    QPushButton* stamp_;
    QTreeWidget* view_;
    QTimer timer_;
    bool showing_ = false;
};
