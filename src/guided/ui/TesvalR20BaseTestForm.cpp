/*
 * Provides the common window of the guided tests: it builds the shared controls and carries out
 * the script's requests for texts, entries, pictures, alarms and grid rows. A derived window adds
 * its widgets, runs the settings dialog and supplies the script through Script(). The clock's
 * ticks move the elapsed time, the countdown and the pedalling pictures, while an alarm set by
 * SetAlarm returns to the script through OnAlarm. The metronome has its own timer, which exists
 * only when the settings ask for it. Closing through done() stops both the clock and the
 * metronome.
 */
#include "guided/ui/TesvalR20BaseTestForm.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include "base/Beeper.h"
#include "base/Paths.h"
#include "base/TextFormat.h"
#include "base/UserPrompts.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/Translate.h"
#include "base/ui/UiServices.h"
#include "base/ui/WindowContext.h"
#include "config/TextCtrl.h"
#include "data/DBTools.h"
#include "data/IxoBDataManager.h"
#include "exercise/frame/MetronomePacer.h"
#include "exercise/frame/ui/AnalysisOpeners.h"
#include "exercise/frame/ui/AnalysisWindowOf.h"
#include "exercise/frame/ui/Clock.h"
#include "exercise/frame/ui/NewTestInfoForm.h"
#include "exercise/frame/ui/RunWindowParts.h"
#include "exercise/frame/ui/TestSettingsForm.h"
#include "guided/ui/GuidedEntryEdit.h"

namespace {

// Which pedalling frame comes next is shared by every guided window.
bool nextPedalFrameIsSecond = false;

constexpr int kPictureWidth = 255, kPictureHeight = 156;
// Seconds between two changes of the pedalling picture.
constexpr int kPedalFrameSeconds = 7;

// Returns a null image when neither file can be loaded; LoadPictures tests for that.
QImage LoadGuidedPicture(const std::string& folder, const char* name) {
    // The @2x file is drawn for screens scaled to 200 %; either one will do.
    const QString base = QString::fromStdString(Paths::Join(folder, name));
    QImage image(base + "@2x.png");
    if (!image.isNull()) {
        // With the ratio set to 2, painting treats the image as half its pixel size, so the
        // drawing offsets in ShowPixmap fit both kinds of file.
        image.setDevicePixelRatio(2);
        return image;
    }
    return QImage(base + ".png");
}

// The metronome lamp: a click on it switches the beep.
class PacerBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;
    // A plain callback that hides QGroupBox's signal of the same name; it may be empty, which the
    // release handler checks.
    std::function<void()> clicked;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && clicked) clicked();
        QGroupBox::mouseReleaseEvent(event);
    }
};

QFrame* LampShape(QWidget* parent, const char* name, const QColor& colour) {
    auto* shape = new QFrame(parent);
    shape->setObjectName(name);
    shape->setFixedSize(27, 27);
    shape->setStyleSheet(
        QString("background-color: %1; border: 1px solid black; border-radius: 5px;").arg(colour.name()));
    return shape;
}

}  // namespace

// The window works on its own copy of the person, or on an empty one when the context has none.
// The base object is complete before the derived window adds its controls.
TTesvalR20BaseTestForm::TTesvalR20BaseTestForm(WindowContext& context, CIxoTimer::Clock clock,
                                               std::string pictureFolder)
    : QDialog(context.owner),
      person_(context.person ? *context.person : CIxoPerson()),
      mainWindow_(context.mainWindow),
      clockSource_(std::move(clock)) {
    setObjectName("TesvalR20BaseTestForm");
    // Everything below uses the widgets made here, so this call comes first.
    BuildControls();
    TranslateControl("TesvalR20BaseTestForm", ControlBitBtn);
    TranslateControl("TesvalR20BaseTestForm", AbortBitBtn);
    TranslateControl("TesvalR20BaseTestForm", TimeCommentLabel);
    InfoMemo->setPlainText(
        QString::fromStdString(TextCtrl::Instance().GetText("TesvalR20BaseTestForm", "_InfoMemo")));
    LoadPictures(pictureFolder.empty() ? Paths::Join(Paths::ProgramFolder(), "Images") : pictureFolder);
    // The layouts set the least size; the designed one is a floor on top of it.
    resize(sizeHint().expandedTo(QSize(kMinimumWidth, kMinimumHeight)));
    // Centres the window across the screen and puts it 44 pixels below the middle: with a screen
    // height of 1080 and a window height of 700, the top lies at 540 - 350 + 44 = 234.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, area.height() / 2 - height() / 2 + 44);
    }
    Clock->ResetClock();
    // No Stop here stores a test: the script stores it only at its end, so "stop" closes as before.
    closeGuard_ = &run_window_parts::KeepRunningTestOpen(
        *this, TextCtrl::Instance().GetText("TesvalR20BaseTestForm", "_StopRunningTest"),
        [this] { return Script() && Script()->GetState() == GuidedScript::State::Running; });
    // Script() is called inside the lambdas and tested for null, because during this constructor
    // the call cannot reach a derived override, and later the script may not have been made yet.
    // StoreAgain needs no such test, as it is meant for the SaveFailed state, which only an
    // existing script can have.
    closeGuard_->KeepUnstoredTest(
        [this] { return Script() && Script()->GetState() == GuidedScript::State::SaveFailed; },
        [this] { return Script()->StoreAgain(); });
}

// Covers a window that is destroyed without having gone through done().
TTesvalR20BaseTestForm::~TTesvalR20BaseTestForm() { StopPacer(); }

void TTesvalR20BaseTestForm::BuildControls() {
    // Naming the hints one by one leaves the close button out of the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    auto* left = new QVBoxLayout;
    ClockGroupBox = new QGroupBox(this);
    ClockGroupBox->setObjectName("ClockGroupBox");
    Clock = new TClock(ClockGroupBox, clockSource_);
    Clock->setMinimumSize(150, 150);
    TimeEdit = new QLineEdit("00:00", ClockGroupBox);
    TimeEdit->setObjectName("TimeEdit");
    TimeEdit->setReadOnly(true);
    TimeEdit->setAlignment(Qt::AlignCenter);
    QFont large = TimeEdit->font();
    large.setPointSize(large.pointSize() * 2);
    large.setBold(true);
    TimeEdit->setFont(large);
    auto* clockLayout = new QVBoxLayout(ClockGroupBox);
    clockLayout->addWidget(Clock, 1);
    clockLayout->addWidget(TimeEdit);
    left->addWidget(ClockGroupBox);

    auto* pacerBox = new PacerBox(this);
    PacerGroupBox = pacerBox;
    PacerGroupBox->setObjectName("PacerGroupBox");
    PacerGroupBox->setToolTip(
        QString::fromStdString(TextCtrl::Instance().GetText("TesvalR20BaseTestForm", "_DisableSound")));
    PacerRedShape = LampShape(PacerGroupBox, "PacerRedShape", Qt::red);
    PacerLimeShape = LampShape(PacerGroupBox, "PacerLimeShape", QColor(0, 255, 0));
    auto* lamp = new QGridLayout(PacerGroupBox);
    // Both lamps share one cell, and the green one, created later, lies on top. Hiding it uncovers
    // the red one, so OnPacerTick has to switch only the green lamp.
    lamp->addWidget(PacerRedShape, 0, 0, Qt::AlignCenter);
    lamp->addWidget(PacerLimeShape, 0, 0, Qt::AlignCenter);
    pacerBox->clicked = [this] { PacerGroupBoxClick(); };
    // RunTestSettings shows the box when the metronome is chosen.
    PacerGroupBox->setVisible(false);
    left->addWidget(PacerGroupBox);
    // This area and scriptArea_ stay empty here; the derived window fills them.
    sideArea_ = new QVBoxLayout;
    left->addLayout(sideArea_, 1);

    auto* middle = new QVBoxLayout;
    scriptArea_ = new QVBoxLayout;
    middle->addLayout(scriptArea_, 1);

    auto* right = new QVBoxLayout;
    InfoMemo = new QPlainTextEdit(this);
    InfoMemo->setObjectName("InfoMemo");
    InfoMemo->setReadOnly(true);
    InfoMemo->setMinimumWidth(kPictureWidth * 2 / 3);
    right->addWidget(InfoMemo, 1);
    TimeCommentLabel = new QLabel(this);
    TimeCommentLabel->setObjectName("TimeCommentLabel");
    TimeCommentLabel->setWordWrap(true);
    TimeCommentLabel->setStyleSheet("color: blue;");
    right->addWidget(TimeCommentLabel);
    EnterProgressBar = new QProgressBar(this);
    EnterProgressBar->setObjectName("EnterProgressBar");
    // A provisional range: StartCountdown sets the range to its own number of seconds.
    EnterProgressBar->setRange(0, 30);
    EnterProgressBar->setTextVisible(false);
    EnterProgressBar->setVisible(false);
    right->addWidget(EnterProgressBar);
    Image = new QLabel(this);
    Image->setObjectName("Image");
    Image->setFixedSize(kPictureWidth, kPictureHeight);
    // The picture is fitted to the fixed label size whatever the resolution of the file.
    Image->setScaledContents(true);
    Image->setFrameShape(QFrame::Panel);
    Image->setFrameShadow(QFrame::Sunken);
    right->addWidget(Image, 0, Qt::AlignHCenter);
    right->addStretch(0);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 0);
    columns->addLayout(middle, 1);
    columns->addLayout(right, 1);

    buttonRow_ = new QHBoxLayout;
    ControlBitBtn = new QPushButton(this);
    ControlBitBtn->setObjectName("ControlBitBtn");
    ControlBitBtn->setDefault(true);
    AbortBitBtn = new QPushButton(this);
    AbortBitBtn->setObjectName("AbortBitBtn");
    buttonRow_->addStretch(1);
    buttonRow_->addWidget(ControlBitBtn);
    buttonRow_->addWidget(AbortBitBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttonRow_);

    // These two fields are created without a layout. The derived window must place them, or they
    // would lie in the window's top left corner.
    SpeedEdit = new QLineEdit(this);
    SpeedEdit->setObjectName("SpeedEdit");
    SpeedEdit->setReadOnly(true);
    SelectedWorkloadEdit = new QLineEdit("0.00", this);
    SelectedWorkloadEdit->setObjectName("SelectedWorkloadEdit");
    SelectedWorkloadEdit->setReadOnly(true);
    FitValueEdits();

    connect(ControlBitBtn, &QPushButton::clicked, this,
            Guarded(this, &TTesvalR20BaseTestForm::ControlBitBtnClick));
    // Aborting first asks the close guard about a test that is not stored. The guard is set after
    // this connection is made, which works because the lambda reads it only on a click.
    connect(AbortBitBtn, &QPushButton::clicked, this, [this] {
        if (closeGuard_->UnstoredTestMayGo()) reject();
    });
    connect(Clock, &TClock::OnEverySecond, this, Guarded(this, &TTesvalR20BaseTestForm::OnEverySecond));
    // The clock's own arguments are dropped; OnAlarm passes on the minute and second that SetAlarm
    // remembered.
    connect(Clock, &TClock::OnAlarm, this, [this](int, int) { OnAlarm(); });
}

// One missing picture switches all of them off: the user is told once, and later picture calls
// return at once. The test itself can still run, and the analysis button then has no icon.
void TTesvalR20BaseTestForm::LoadPictures(const std::string& folder) {
    pedalFrame1_ = LoadGuidedPicture(folder, "IDI_PIC1");
    pedalFrame2_ = LoadGuidedPicture(folder, "IDI_PIC2");
    heartBackground_ = LoadGuidedPicture(folder, "IDI_PIC3");
    heartEntry_ = LoadGuidedPicture(folder, "guided_heart_entry");
    heartPrepare_ = LoadGuidedPicture(folder, "guided_heart_prepare");
    banner_ = LoadGuidedPicture(folder, "guided_banner");
    const QImage glyph = LoadGuidedPicture(folder, "guided_analyze");
    for (const QImage* image : std::initializer_list<const QImage*>{
             &pedalFrame1_, &pedalFrame2_, &heartBackground_, &heartEntry_, &heartPrepare_, &banner_, &glyph})
        if (image->isNull()) picturesMissing_ = true;
    if (picturesMissing_) {
        UserPrompts::Instance().ShowMessage("Unable to find picture files.", UiServices::kApplicationTitle);
        return;
    }
    analyzeGlyph_ = QIcon(QPixmap::fromImage(glyph));
}

// Loads the person's settings, lets the user change them in the dialog, stores them and sets up
// the metronome to match. It calls the virtual CaptionFormat, so it belongs after construction and
// not in this class's constructor.
void TTesvalR20BaseTestForm::RunTestSettings() {
    testSettings_.SetPerson(&person_);
    CIxoBDataManager* data = GetDataManager();
    // Remembers whether settings were found, which decides below between updating them and adding
    // new ones.
    const bool stored = data && data->GetTestSettings(&testSettings_);
    {
        // The inner block destroys the dialog before the settings it points to are stored and
        // used.
        TTestSettingsForm dialog(nullptr, false, &testSettings_, &person_, &personData_, &runSettings_);
        dialog.UseCompactLayout();
        runDialog_(dialog);
    }
    if (data) {
        if (stored)
            data->UpdateTestSettings(&testSettings_);
        else
            data->AddTestSettings(&testSettings_);
    }
    SpeedEdit->setText(QString::number(testSettings_.RPM));
    // A metronome left from an earlier call is stopped before another can take its place.
    StopPacer();
    // Without the metronome no timer is made here, and RunPacer and StopPacer do nothing while
    // pacer_ is null.
    if (runSettings_.Metronome)
        pacer_ = std::make_unique<CIxoTimerDriver>(
            true, [this] { OnPacerTick(); },
            static_cast<std::int64_t>(
                MetronomePacer::BeatIntervalMs(static_cast<unsigned>(testSettings_.RPM))),
            this, clockSource_);
    PacerGroupBox->setVisible(runSettings_.Metronome);
    // The derived window supplies the pattern, which is filled with the last name and then the
    // first name.
    setWindowTitle(
        QString::fromStdString(FormatText(CaptionFormat(), {person_.LastName, person_.FirstName})));
}

// One button has two jobs, chosen by the script's state: it starts a ready test and opens the
// analysis of a finished one. In the other states a click has no effect.
void TTesvalR20BaseTestForm::ControlBitBtnClick() {
    GuidedScript* script = Script();
    if (!script) return;
    switch (script->GetState()) {
        case GuidedScript::State::Ready:
            // Disabled before the start, so a second click cannot start the test again;
            // ShowAnalyzeButton enables it once more.
            ControlBitBtn->setEnabled(false);
            script->Start();
            break;
        case GuidedScript::State::Finished:
            // The analysis is opened while this window still exists, and only then does accept()
            // close it.
            Analyze();
            accept();
            break;
        default: break;
    }
}

// Switches only the beep; the lamp goes on blinking. The tooltip names what the next click will
// do.
void TTesvalR20BaseTestForm::PacerGroupBoxClick() {
    soundOn_ = !soundOn_;
    PacerGroupBox->setToolTip(QString::fromStdString(
        soundOn_ ? TextCtrl::Instance().GetText("TesvalR20BaseTestForm", "_DisableSound")
                 : TextCtrl::Instance().GetText("TesvalR20BaseTestForm", "_EnableSound")));
}

void TTesvalR20BaseTestForm::OnPacerTick() {
    if (soundOn_) Beeper::Instance().Beep();
    PacerLimeShape->setVisible(!PacerLimeShape->isVisible());
}

void TTesvalR20BaseTestForm::OnEverySecond(int minute, int second) {
    TimeEdit->setText(
        QString::fromStdString(GuidedScript::ElapsedText(static_cast<unsigned>(minute * 60 + second))));
    if (countdown_ > 0) {
        // The value is lowered before it is shown, so a countdown of 30 shows 29 after one tick
        // and ends on the 30th, when ShowComment hides the bar and clears the text.
        EnterProgressBar->setValue(--countdown_);
        if (countdown_ == 0) ShowComment("");
    }
    // The seconds are counted only while pedalling pictures run, because the earlier conditions
    // cut the test short. The picture is drawn anew at counts 7, 14, 21 and so on.
    if (picturesRunning_ && pictureMode_ == GuidedPicture::Pedalling &&
        ++pictureSeconds_ % kPedalFrameSeconds == 0) {
        ShowPixmap(nextPedalFrameIsSecond ? pedalFrame2_ : pedalFrame1_, nullptr, false);
        nextPedalFrameIsSecond = !nextPedalFrameIsSecond;
    }
}

// Each alarm reaches the script once at most; further signals are dropped until SetAlarm arms it
// again.
void TTesvalR20BaseTestForm::OnAlarm() {
    if (!alarmArmed_) return;
    // Disarmed before the script is called, since the script may set its next alarm from within
    // Alarm(), and clearing the flag afterwards would lose it.
    alarmArmed_ = false;
    if (GuidedScript* script = Script()) script->Alarm(alarmMinute_, alarmSecond_);
}

void TTesvalR20BaseTestForm::ClearInfo() { InfoMemo->clear(); }

void TTesvalR20BaseTestForm::AddInfo(const std::string& line) {
    InfoMemo->appendPlainText(QString::fromStdString(line));
}

// Only shows the start value; OnEverySecond counts down, so the bar moves only while the clock
// runs.
void TTesvalR20BaseTestForm::StartCountdown(int seconds, const std::string& text) {
    countdown_ = seconds;
    EnterProgressBar->setRange(0, seconds);
    EnterProgressBar->setValue(seconds);
    EnterProgressBar->setVisible(true);
    TimeCommentLabel->setText(QString::fromStdString(text));
}

// Also ends a running countdown; otherwise its last tick would wipe the new text.
void TTesvalR20BaseTestForm::ShowComment(const std::string& text) {
    countdown_ = 0;
    EnterProgressBar->setVisible(false);
    TimeCommentLabel->setText(QString::fromStdString(text));
}

void TTesvalR20BaseTestForm::ShowPixmap(const QImage& background, const QImage* heart, bool banner) {
    if (picturesMissing_) return;
    // Painting goes onto a copy, so the loaded background stays clean for the next picture.
    QImage picture = background.copy();
    {
        // The block ends the painter before the finished image is turned into a pixmap.
        QPainter p(&picture);
        if (heart) p.drawImage(QPointF(70, 40), *heart);
        if (banner) p.drawImage(QPointF(5, 12), banner_);
    }
    Image->setPixmap(QPixmap::fromImage(picture));
}

// Starts the chosen picture and sets the count of seconds back to zero, so a pedalling picture
// gets its full time before the next change.
void TTesvalR20BaseTestForm::ShowPicture(GuidedPicture picture) {
    if (picturesMissing_) return;
    pictureMode_ = picture;
    picturesRunning_ = true;
    pictureSeconds_ = 0;
    switch (picture) {
        case GuidedPicture::Pedalling: ShowPixmap(pedalFrame1_, nullptr, false); break;
        case GuidedPicture::HeartRate: ShowPixmap(heartBackground_, &heartEntry_, false); break;
        case GuidedPicture::Still: ShowPixmap(heartBackground_, nullptr, false); break;
        case GuidedPicture::Prepare: ShowPixmap(heartBackground_, &heartPrepare_, true); break;
    }
}

// Freezes the picture that is showing; it is not removed.
void TTesvalR20BaseTestForm::StopPictures() { picturesRunning_ = false; }

// Only one alarm is kept, so a new call replaces the time of the one before. The time is stored
// before the clock is told, so OnAlarm finds it whenever the signal comes.
void TTesvalR20BaseTestForm::SetAlarm(int minute, int second) {
    alarmMinute_ = minute;
    alarmSecond_ = second;
    alarmArmed_ = true;
    Clock->AlarmSet(minute, second);
}

void TTesvalR20BaseTestForm::StartClock() { Clock->StartClock(); }

void TTesvalR20BaseTestForm::StopClock() { Clock->StopClock(); }

void TTesvalR20BaseTestForm::RunPacer(bool run) {
    if (!pacer_) return;
    if (run)
        pacer_->Resume();
    else
        pacer_->Stop();
}

void TTesvalR20BaseTestForm::StopPacer() {
    if (pacer_) pacer_->Stop();
}

// Hides only the lamp; stopping the beat takes StopPacer or RunPacer(false).
void TTesvalR20BaseTestForm::HidePacer() { PacerGroupBox->setVisible(false); }

// Gives the text as typed and not the clamped position, so the script can judge a wrong entry. An
// entry this window has no panel for gives an empty text.
std::string TTesvalR20BaseTestForm::EntryText(GuidedEntry entry) const {
    auto it = entries_.find(entry);
    return it == entries_.end() ? "" : it->second.second->Edit->text().toStdString();
}

// Opens or locks an entry. Locking leaves its text, range and position as they are, and an entry
// without a panel is ignored.
void TTesvalR20BaseTestForm::SetEntry(GuidedEntry entry, bool on, int low, int high, int position) {
    auto it = entries_.find(entry);
    if (it == entries_.end()) return;
    auto [panel, edit] = it->second;
    edit->setEnabled(on);
    panel->setFrameShadow(on ? QFrame::Raised : QFrame::Sunken);
    if (!on) return;
    // The range goes first because SetPosition clamps to it; the other way round, the old range
    // would limit the new position.
    edit->SetRange(low, high);
    edit->SetPosition(position);
    edit->Edit->setFocus();
    // With the text selected, the first key typed replaces the proposed value.
    edit->Edit->selectAll();
}

// Empties only the text; the position behind it stays.
void TTesvalR20BaseTestForm::ClearEntry(GuidedEntry entry) {
    auto it = entries_.find(entry);
    if (it != entries_.end()) it->second.second->Edit->clear();
}

void TTesvalR20BaseTestForm::ShowForce(const std::string& text) {
    SelectedWorkloadEdit->setText(QString::fromStdString(text));
}

void TTesvalR20BaseTestForm::EnableForce(bool enabled) { SelectedWorkloadEdit->setEnabled(enabled); }

void TTesvalR20BaseTestForm::ShowRow(int row, const std::string& first, const std::string& second,
                                     const std::string& third) {
    // Rows past the grid's own stay unseen; the test goes on.
    if (!InfoStringGrid || row < 1 || row >= InfoStringGrid->rowCount()) return;
    const auto set = [&](int column, const std::string& text) {
        auto* item = new QTableWidgetItem(QString::fromStdString(text));
        item->setTextAlignment(Qt::AlignCenter);
        // The table takes ownership of the item and deletes the one that was in the cell.
        InfoStringGrid->setItem(row, column, item);
    };
    // An empty first text leaves the cell alone, which keeps a label that AddGrid put there.
    if (!first.empty()) set(0, first);
    set(1, second);
    set(2, third);
    FitGridWidth();
}

// Makes the grid wide enough for its frame, row headers, columns and scroll bar, so that no column
// has to be scrolled sideways. A hidden row header adds nothing.
void TTesvalR20BaseTestForm::FitGridWidth() {
    if (!InfoStringGrid) return;
    InfoStringGrid->resizeColumnsToContents();
    int width =
        2 * InfoStringGrid->frameWidth() + (InfoStringGrid->verticalHeader()->isHidden()
                                                ? 0
                                                : InfoStringGrid->verticalHeader()->sizeHint().width());
    for (int column = 0; column < InfoStringGrid->columnCount(); ++column)
        width += InfoStringGrid->columnWidth(column);
    // The scroll bar's width is reserved even before it is needed, or its appearance would cover
    // part of the last column.
    if (InfoStringGrid->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += InfoStringGrid->verticalScrollBar()->sizeHint().width();
    InfoStringGrid->setMinimumWidth(width);
}

// Sizes both fields for seven characters plus a small margin, measured in their current font.
void TTesvalR20BaseTestForm::FitValueEdits() {
    for (QLineEdit* edit : {SpeedEdit, SelectedWorkloadEdit})
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance("0000,00") + 12);
}

// Text widths depend on the font, so the minimum widths are measured again whenever it changes.
void TTesvalR20BaseTestForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::FontChange) return;
    FitGridWidth();
    FitValueEdits();
}

// Gives every row a new header item and puts the arrow in the chosen one, which also removes the
// old arrow. A row outside the grid leaves no arrow at all. Where the row headers are hidden, as
// in the Åstrand window, nothing of this is seen.
void TTesvalR20BaseTestForm::ShowIndicator(int row) {
    if (!InfoStringGrid) return;
    for (int r = 0; r < InfoStringGrid->rowCount(); ++r) {
        auto* header = new QTableWidgetItem(r == row ? "-->" : "");
        header->setForeground(Qt::red);
        QFont bold = font();
        bold.setBold(true);
        header->setFont(bold);
        InfoStringGrid->setVerticalHeaderItem(r, header);
    }
}

void TTesvalR20BaseTestForm::ShowError(const std::string& text) {
    UserPrompts::Instance().ShowMessage(text, UiServices::kApplicationTitle);
}

void TTesvalR20BaseTestForm::ShowInformation(const std::string& text) {
    UserPrompts::Instance().ShowInformation(text);
}

// Goes straight to done() without asking the close guard, unlike the abort button.
void TTesvalR20BaseTestForm::CloseAborted() {
    StopPacer();
    done(QDialog::Rejected);
}

// Fills both texts from the dialog's fields after it closes, without looking at how it was closed.
void TTesvalR20BaseTestForm::AskTestInfo(std::string& supervisor, std::string& additionalInfo) {
    TNewTestInfoForm dialog(this);
    runDialog_(dialog);
    supervisor = dialog.Supervisor().toStdString();
    additionalInfo = dialog.AdditionalInfo().toStdString();
}

// Only changes how the button looks and enables it; the click opens the analysis only if the
// script's state is Finished by then.
void TTesvalR20BaseTestForm::ShowAnalyzeButton() {
    ControlBitBtn->setEnabled(true);
    ControlBitBtn->setText(
        QString::fromStdString(TextCtrl::Instance().GetText("TesvalR20BaseTestForm", "_Analyze")));
    ControlBitBtn->setIcon(analyzeGlyph_);
}

void TTesvalR20BaseTestForm::OpenAnalysis(TestKind kind, int testId) {
    // The main window is passed on and not this dialog, which closes right after the analysis is
    // opened.
    analysis_openers::ShowBelow(AnalysisWindowOf(kind),
                                TestIds{static_cast<int>(kind), WindowPerson().ID, testId},
                                DBTools::SIPreferred(), mainWindow_);
}

// Puts the label and a new read-only field side by side in the given row and returns the field, so
// the caller can fill it later.
QLineEdit* TTesvalR20BaseTestForm::AddValueRow(QGridLayout* grid, int row, QLabel* label,
                                               const QString& text) {
    auto* edit = new QLineEdit(text, this);
    edit->setReadOnly(true);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

// Builds a locked entry and hands its editor back through the reference parameter. The caller has
// to place the returned panel in a layout.
QFrame* TTesvalR20BaseTestForm::AddEntryPanel(GuidedEntry entry, QLabel* label, TGuidedEntryEdit*& edit) {
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    edit = new TGuidedEntryEdit(panel);
    edit->setEnabled(false);
    auto* layout = new QHBoxLayout(panel);
    label->setParent(panel);
    layout->addWidget(label);
    layout->addWidget(edit);
    // EntryText, SetEntry and ClearEntry find the widgets through this map; a second panel for the
    // same entry would take over from the first.
    entries_[entry] = {panel, edit};
    return panel;
}

// Creates the result grid, which the caller has to place in a layout. The table's own column
// header is hidden and row 0 carries the titles, hence one row more than asked for: 24 minutes
// make 25 rows, and minute 1 lies in row 1.
QTableWidget* TTesvalR20BaseTestForm::AddGrid(int rows, const std::string& minute, const std::string& force,
                                              const std::string& heartRate,
                                              const std::vector<QString>& firstColumn) {
    InfoStringGrid = new QTableWidget(rows + 1, 3, this);
    InfoStringGrid->setObjectName("InfoStringGrid");
    InfoStringGrid->horizontalHeader()->setVisible(false);
    InfoStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    InfoStringGrid->setSelectionMode(QAbstractItemView::NoSelection);
    InfoStringGrid->setFocusPolicy(Qt::NoFocus);
    const std::string headers[] = {minute, force, heartRate};
    for (int column = 0; column < 3; ++column) {
        auto* item = new QTableWidgetItem(QString::fromStdString(headers[column]));
        item->setBackground(palette().button());
        InfoStringGrid->setItem(0, column, item);
    }
    for (size_t row = 0; row < firstColumn.size(); ++row) {
        auto* item = new QTableWidgetItem(firstColumn[row]);
        // Shifted by one to leave the title row free, so the first label goes to row 1.
        InfoStringGrid->setItem(static_cast<int>(row) + 1, 0, item);
    }
    // The arrow is set before the width is measured, because the row header must have room for it.
    ShowIndicator(0);
    FitGridWidth();
    return InfoStringGrid;
}

// QDialog's accept() and reject() both end here, as does CloseAborted, which makes this the one
// place to stop the timers.
void TTesvalR20BaseTestForm::done(int result) {
    // However the window closes, its metronome and clock stop with it.
    StopPacer();
    Clock->StopClock();
    QDialog::done(result);
}
