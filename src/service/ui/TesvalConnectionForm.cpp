/*
 * Builds a small splash window and keeps it up to date while its caller occupies the GUI thread.
 * The constructor sets the text and the range, ShowNow places and shows the window, and Step moves
 * the bar. SetText, Step and ShowNow paint at once, because a paint left to the event loop would
 * wait until the work is over.
 */
#include "service/ui/TesvalConnectionForm.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include "service/ui/ResponsivePause.h"
#include "service/ui/ServicePictures.h"

TesvalConnectionForm::TesvalConnectionForm(const QString& text, int maximum, int minimum, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("TesvalConnectionForm");
    setMinimumSize(300, 213);
    setAutoFillBackground(true);
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    setPalette(silver);

    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    // The labels inherit this black, so the text stays readable on white under a dark desktop
    // theme too.
    white.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(white);

    mainLabel_ = new QLabel(panel);
    mainLabel_->setObjectName("MainLabel");
    QFont bold("Arial");
    bold.setBold(true);
    mainLabel_->setFont(bold);
    mainLabel_->setWordWrap(true);
    progressBar_ = new QProgressBar(panel);
    progressBar_->setObjectName("ProgressBar");
    progressBar_->setTextVisible(false);

    auto* pictures = new QHBoxLayout;
    for (const char* name : {"SplashLeft", "SplashRight"}) {
        auto* image = new QLabel(panel);
        // Wrapped in a QString because == on two char pointers compares addresses, not text.
        image->setObjectName(name == QString("SplashLeft") ? "Image1" : "Image2");
        image->setPixmap(ServicePicture(name));
        image->setAlignment(Qt::AlignCenter);
        pictures->addWidget(image);
    }
    auto* inner = new QVBoxLayout(panel);
    inner->addWidget(mainLabel_);
    inner->addWidget(progressBar_);
    inner->addStretch();
    inner->addLayout(pictures);
    auto* outer = new QVBoxLayout(this);
    // The two-pixel margin leaves the silver window background showing as a rim around the white
    // panel.
    outer->setContentsMargins(2, 2, 2, 2);
    outer->addWidget(panel);

    SetText(text);
    SetRange(maximum, minimum);
}

void TesvalConnectionForm::SetText(const QString& text) {
    mainLabel_->setText(text);
    mainLabel_->repaint();
}

void TesvalConnectionForm::SetRange(int maximum, int minimum) {
    // The minimum goes last: if it lies above the maximum, QProgressBar raises the maximum to it.
    progressBar_->setMaximum(maximum);
    progressBar_->setMinimum(minimum);
}

void TesvalConnectionForm::Step() {
    // A fresh bar shows no position yet; its first step is one above the minimum.
    const int from = progressBar_->value() < progressBar_->minimum() ? progressBar_->minimum() : progressBar_->value();
    // With a range of 0 to 2, a fresh bar stands at -1 and counts as 0, so the steps give 1, 2 and
    // then 2 again.
    progressBar_->setValue(std::min(from + 1, progressBar_->maximum()));
    repaint();
    ProcessPaintEvents();
}

void TesvalConnectionForm::ShowNow() {
    // The size must be settled first, as the centring below subtracts half of it.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    repaint();
    ProcessPaintEvents();
}

// A fresh bar's value lies one below its minimum; it is reported as the minimum, the same start
// that Step uses.
int TesvalConnectionForm::Position() const { return std::max(progressBar_->value(), progressBar_->minimum()); }
int TesvalConnectionForm::Minimum() const { return progressBar_->minimum(); }
int TesvalConnectionForm::Maximum() const { return progressBar_->maximum(); }
QString TesvalConnectionForm::Text() const { return mainLabel_->text(); }
