#pragma once
// A captioned group of radio buttons addressed by item index, as the test
// dialogs use them: items are rebuilt from the language file, and "no item
// selected" is a state of its own (index -1).
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& objectName, const QString& title, const QStringList& items, QWidget* parent = nullptr);

    // Replaces the items; none is selected afterwards.
    void SetItems(const QStringList& items);
    int Count() const { return static_cast<int>(buttons_.buttons().size()); }
    // -1 when none is selected.
    int ItemIndex() const;
    // An index outside the items clears the selection.
    void SetItemIndex(int index);
    QRadioButton* Item(int index) const;
    QVBoxLayout* ItemLayout() const { return layout_; }

Q_SIGNALS:
    void ItemIndexChanged(int index);

private:
    QButtonGroup buttons_;
    QVBoxLayout* layout_;
};
