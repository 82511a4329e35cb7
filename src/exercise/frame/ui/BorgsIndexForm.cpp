#include "exercise/frame/ui/BorgsIndexForm.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "config/TextCtrl.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/Translate.h"
#include "exercise/frame/ui/WindowCaption.h"

namespace {

const char* const kScaleCaptions[] = {"6 - None", "7 - Very, very light", "8", "9 - Very light", "10",
                                      "11 - Fairly light", "12", "13 - Somewhat hard", "14", "15 - Hard",
                                      "16", "17 - Very hard", "18", "19 - Very, very hard", "20"};

}  // namespace

TBorgsIndexForm::TBorgsIndexForm(QWidget* parent) : QWidget(parent) {
    setObjectName("BorgsIndexForm");
    setWindowTitle("Borg's Index");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    group_ = new QGroupBox(this);
    group_->setObjectName("GroupBox1");
    outer->addWidget(group_);
    auto* layout = new QVBoxLayout(group_);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(2);

    please_ = new QLabel("Please Enter Borg's Index", group_);
    please_->setObjectName("PleaseLabel");
    QSizePolicy keep = please_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    please_->setSizePolicy(keep);
    layout->addWidget(please_);
    progress_ = new QProgressBar(group_);
    progress_->setObjectName("BIProgressBar");
    progress_->setRange(0, BorgPrompt::kPromptSeconds);
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(12);
    layout->addWidget(progress_);

    auto* row = new QHBoxLayout;
    valuePanel_ = new QFrame(group_);
    valuePanel_->setObjectName("BIPanel");
    valuePanel_->setAutoFillBackground(true);
    auto* panelLayout = new QHBoxLayout(valuePanel_);
    panelLayout->setContentsMargins(3, 3, 3, 3);
    value_ = new QSpinBox(valuePanel_);
    value_->setObjectName("BorgsIndexEdit");
    value_->setRange(BorgPrompt::kLowest, BorgPrompt::kHighest);
    value_->setValue(BorgPrompt::kLowest);
    connect(value_, &QSpinBox::valueChanged, this, Guarded([this](int v) { prompt_.SetValue(v); }));
    panelLayout->addWidget(value_);
    row->addWidget(valuePanel_);
    scaleButton_ = new QPushButton("Scale >>", group_);
    scaleButton_->setObjectName("ScaleButton");
    connect(scaleButton_, &QPushButton::clicked, this, Guarded(this, &TBorgsIndexForm::ScaleButtonClick));
    row->addWidget(scaleButton_);
    layout->addLayout(row);

    scaleGroup_ = new QGroupBox("Borg Scale", group_);
    scaleGroup_->setObjectName("BorgsIndexGroupBox");
    auto* scale = new QVBoxLayout(scaleGroup_);
    scale->setSpacing(0);
    for (int i = 0; i < 15; ++i) {
        auto* label = new QLabel(kScaleCaptions[i], scaleGroup_);
        label->setObjectName(QString("Label%1").arg(i + 1));
        label->setAutoFillBackground(true);
        label->setMouseTracking(true);
        label->installEventFilter(this);
        scale->addWidget(label);
        scaleLabels_.push_back(label);
    }
    layout->addWidget(scaleGroup_);
    layout->addStretch(1);
    scaleGroup_->hide();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, Guarded(this, &TBorgsIndexForm::BorgIndexTimerTimer));
    Reset();
    TranslateForm();
    FitHeight();
}

void TBorgsIndexForm::TranslateForm() {
    SetWindowCaption(this, TextCtrl::Instance().GetText("BorgsIndexForm", "Caption"));
    group_->setTitle(windowTitle());
    TranslateControl("BorgsIndexForm", please_);
    TranslateControl("BorgsIndexForm", scaleButton_);
    TranslateControl("BorgsIndexForm", scaleGroup_);
    for (QLabel* label : scaleLabels_) TranslateControl("BorgsIndexForm", label);
}

void TBorgsIndexForm::StartPrompt() {
    if (!prompt_.Start()) return;
    progress_->setValue(prompt_.Progress());
    timer_.start();
    ShowPromptState();
}

void TBorgsIndexForm::BorgIndexTimerTimer() {
    const bool stored = prompt_.Tick();
    progress_->setValue(std::max(prompt_.Progress(), 0));
    if (stored) {
        timer_.stop();
        ClearLabelHighlights();
    }
    ShowPromptState();
}

void TBorgsIndexForm::CancelPrompt() {
    if (!prompt_.IsPrompting()) return;
    prompt_.Cancel();
    timer_.stop();
    progress_->setValue(0);
    ShowPromptState();
}

void TBorgsIndexForm::Reset() {
    prompt_.Reset();
    timer_.stop();
    progress_->setValue(0);
    ShowPromptState();
}

void TBorgsIndexForm::ShowPromptState() {
    const bool prompting = prompt_.IsPrompting();
    please_->setVisible(prompting);
    value_->setEnabled(prompting);
    QPalette palette = valuePanel_->palette();
    palette.setColor(QPalette::Window, prompt_.IsLit() ? QColor(Qt::green) : this->palette().color(QPalette::Button));
    valuePanel_->setPalette(palette);
}

void TBorgsIndexForm::ScaleButtonClick() {
    scaleShown_ = !scaleShown_;
    scaleGroup_->setVisible(scaleShown_);
    FitHeight();
    raise();
}

QSize TBorgsIndexForm::sizeHint() const {
    QSize hint = QWidget::sizeHint();
    hint.setHeight(std::max(hint.height(), scaleShown_ ? kScaleHeight : kCompactHeight));
    return hint;
}

void TBorgsIndexForm::FitHeight() {
    group_->layout()->invalidate();
    layout()->invalidate();
    layout()->activate();
    updateGeometry();
    // Placed by hand in its run window's panel, the panel takes its height itself.
    if (!parentWidget() || !parentWidget()->layout()) resize(width(), sizeHint().height());
}

void TBorgsIndexForm::BorgLabelClick(QLabel* label) {
    if (!value_->isEnabled()) return;
    const int rating = BorgPrompt::ValueOfScaleLabel(label->text().toStdString());
    if (rating != 0) value_->setValue(rating);
}

void TBorgsIndexForm::BorgLabelMouseMove(QLabel* label) {
    if (!value_->isEnabled()) return;
    ClearLabelHighlights();
    QFont font = label->font();
    font.setBold(true);
    font.setUnderline(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Midlight));
    label->setPalette(palette);
}

void TBorgsIndexForm::ClearLabelHighlights() {
    for (QLabel* label : scaleLabels_) {
        QFont font = label->font();
        font.setBold(false);
        font.setUnderline(false);
        label->setFont(font);
        label->setPalette(palette());
    }
}

bool TBorgsIndexForm::eventFilter(QObject* watched, QEvent* event) {
    if (auto* label = qobject_cast<QLabel*>(watched)) {
        if (event->type() == QEvent::MouseButtonPress) BorgLabelClick(label);
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) BorgLabelMouseMove(label);
    }
    return QWidget::eventFilter(watched, event);
}
