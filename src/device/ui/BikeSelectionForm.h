#pragma once
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

// Pictures of the four supported ergometer models; OK is the only way out.
class TBikeSelectionForm : public QDialog {
public:
    explicit TBikeSelectionForm(QWidget* owner);

    void reject() override;  // Escape does not close it

    std::array<QLabel*, 4> Pictures{};  // BikeR20E, BikeR60E, BikeR40E, BikeR50E
    QPushButton* OKBitBtn;
};
