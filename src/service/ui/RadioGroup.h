#pragma once
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

// A captioned group of exclusive radio buttons whose choice is an item index;
// -1 means no item is chosen.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    // With several columns the items fill the first column top to bottom, then the next.
    RadioGroup(const QString& objectName, const QString& caption, const QStringList& items, QWidget* parent,
               int columns = 1);

    int ItemIndex() const;
    void SetItemIndex(int index);
    QString ItemText(int index) const;

private:
    QButtonGroup* buttons_;
};
