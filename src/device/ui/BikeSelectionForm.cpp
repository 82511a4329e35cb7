#include "device/ui/BikeSelectionForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "config/TextCtrl.h"
#include "base/ui/Translate.h"
#include "device/ui/BikePicture.h"

TBikeSelectionForm::TBikeSelectionForm(QWidget* owner) : QDialog(owner) {
    setObjectName("BikeSelectionForm");
    setWindowTitle("Tesval Bike Selection");
    // Minimise and maximise only: no system menu, no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setMinimumSize(801, 480);

    const char* names[4] = {"BikeR20E", "BikeR60E", "BikeR40E", "BikeR50E"};
    const char* models[4] = {"R20E", "R60E", "R40E", "R50E"};
    const QColor colours[4] = {QColor(40, 90, 170), QColor(190, 40, 40), QColor(40, 140, 80), QColor(120, 70, 160)};
    auto* grid = new QGridLayout(this);
    grid->setRowMinimumHeight(0, 48);
    for (int i = 0; i < 4; ++i) {
        Pictures[i] = new QLabel(this);
        Pictures[i]->setObjectName(names[i]);
        Pictures[i]->setPixmap(BikePicture(models[i], colours[i]));
        Pictures[i]->setScaledContents(true);
        Pictures[i]->setFixedSize(kBikePictureSize);
        grid->addWidget(Pictures[i], 1, i, Qt::AlignCenter);
    }
    OKBitBtn = new QPushButton("OK", this);
    OKBitBtn->setObjectName("OKBitBtn");
    OKBitBtn->setMinimumSize(113, 49);
    grid->setRowStretch(2, 1);
    grid->addWidget(OKBitBtn, 3, 0, 1, 4, Qt::AlignCenter);
    connect(OKBitBtn, &QPushButton::clicked, this, &TBikeSelectionForm::accept);

    setWindowTitle(QString::fromStdString(TextCtrl::Instance().GetText("BikeSelectionForm", "Caption")));
    TranslateControl("BikeSelectionForm", OKBitBtn);
}

void TBikeSelectionForm::reject() {}
