#pragma once
// Rows of fixed-size items, left to right, that wrap onto a further line when
// the width runs out, and a widget that asks its parent layout for the height
// its width needs (tool bars do not ask for a height for a width).
#include <QLayout>
#include <QWidget>
#include <vector>

class WrapLayout : public QLayout {
public:
    explicit WrapLayout(QWidget* parent = nullptr);
    ~WrapLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return Arrange(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect& rect) override;
    // One line of every item.
    QSize sizeHint() const override;
    // The widest item.
    QSize minimumSize() const override;

private:
    // Places the items (when `place`) and returns the height used.
    int Arrange(const QRect& rect, bool place) const;

    std::vector<QLayoutItem*> items_;
};

// Takes the width its parent gives it and asks for the height its layout needs at that width.
class WrappingPanel : public QWidget {
public:
    explicit WrappingPanel(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int HeightAt(int width) const;
    int heightAsked_ = -1;
};
