#include "device/ui/BikeSelectionForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "config/TextCtrl.h"
#include "base/ui/Translate.h"

namespace {

constexpr QSize kPictureSize(193, 217);

// A drawn stand-in for a photograph: an ergometer in side view and its model name.
QPixmap BikePicture(const QString& model, const QColor& frame) {
    QPixmap pixmap(kPictureSize);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 3));
    p.drawEllipse(QPointF(58, 150), 34, 34);  // flywheel
    p.setPen(QPen(frame, 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(58, 150), QPointF(100, 100));   // down tube
    p.drawLine(QPointF(100, 100), QPointF(140, 190));  // seat post to the rear foot
    p.drawLine(QPointF(30, 195), QPointF(165, 195));   // base
    p.drawLine(QPointF(58, 150), QPointF(62, 60));     // handlebar stem
    p.drawLine(QPointF(100, 100), QPointF(112, 72));   // seat post
    p.setPen(QPen(Qt::black, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(98, 68), QPointF(130, 68));  // saddle
    p.drawLine(QPointF(48, 56), QPointF(76, 56));   // handlebar
    p.setPen(Qt::black);
    QFont font = p.font();
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 8, kPictureSize.width(), 30), Qt::AlignCenter, model);
    return pixmap;
}

}  // namespace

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
        Pictures[i]->setFixedSize(kPictureSize);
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
