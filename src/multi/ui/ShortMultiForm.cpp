/*
 * Arranges the panel base's widgets as one row whose columns take their widths from
 * RowColumnsAtFont, so they line up with headings made from the same table. Layouts place the
 * fixed parts, but the two message lines and the two pop-up boxes are positioned by hand, which is
 * why a resize has to place them again. ShowSuggestion splits a message over the two lines, and
 * which of them are empty then decides their alignment and position. A font change passes through
 * ApplyColumns, which sets widths, value fonts and the minimum height.
 */
#include "multi/ui/ShortMultiForm.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>
#include <algorithm>

#include "base/ui/Translate.h"
#include "config/TextCtrl.h"
#include "multi/RowMessageRouting.h"
#include "multi/SeparateMultiLayout.h"
#include "multi/ui/RowColumnsAtFont.h"

namespace {

// Design height of one text line of the 8-pt font: the message lines' tops
// scale with the font the user picked.
constexpr double kDesignLineHeight = 13.0;

QFrame* MakeRowPart(QWidget* parent, const char* name) {
    auto* part = new QFrame(parent);
    part->setObjectName(name);
    return part;
}

}  // namespace

// Arrange has to run first: the steps after it use the protocol label, the frames and the message
// labels that it creates.
TShortMultiForm::TShortMultiForm(PanelOwner& controller, int index, CIxoTimer::Clock clock)
    : TBaseMultiForm(controller, std::move(clock)) {
    setObjectName("ShortMultiForm");
    setWindowFlags(Qt::Widget);
    Arrange();
    TranslateControl("ShortMultiForm", IProtocolLabel);
    // Without its section the row cannot word its messages: an error of the language file.
    static_cast<void>(RowMessageTexts::FromLanguageFile());
    // Counting from 0, the second, fourth and further even-placed rows are painted.
    if (index % 2 == 1) PaintAlternateRow();
    ApplyMessageLayout();
}

// Margins and spacing between the columns are zero, because any gap would shift the row against
// the headings. Parts are added from left to right, and the workload panel alone stretches, so
// spare width ends up in the message area.
void TShortMultiForm::Arrange() {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(BackPanel);
    auto* row = new QHBoxLayout(BackPanel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* person = new QHBoxLayout(PersonPanel);
    person->setContentsMargins(0, 0, 0, 0);
    person->setSpacing(0);
    ComLabel->setAlignment(Qt::AlignCenter);
    person->addWidget(ComLabel);
    PersonLabel->setAlignment(Qt::AlignCenter);
    person->addWidget(PersonLabel, 1);
    person->addWidget(StopSpeedButton);
    // RowColumnsAtFont measures this same design text and language key for the person column; a
    // change to one must be made in both.
    PersonLabel->setText("Click here to select");
    TranslateControl("ShortMultiForm", PersonLabel);
    row->addWidget(PersonPanel);

    BottomPanel = MakeRowPart(BackPanel, "BottomPanel");
    auto* clock = new QHBoxLayout(BottomPanel);
    clock->setContentsMargins(0, 0, 0, 0);
    clock->addWidget(TimeLabel, 0, Qt::AlignCenter);
    // The captions stand in the bar's headings, so the row hides its own.
    TheTimeLabel->hide();
    row->addWidget(BottomPanel);

    TopPanel = MakeRowPart(BackPanel, "TopPanel");
    auto* values = new QHBoxLayout(TopPanel);
    values->setContentsMargins(0, 0, 0, 0);
    values->setSpacing(0);
    for (QLabel* value : {HRLabel, RpmLabel, AdjustedWorkloadLabel}) {
        value->setAlignment(Qt::AlignCenter);
        values->addWidget(value);
    }
    for (QLabel* caption : {TopHRLabel, TopSpeedLabel, TopWorkloadLabel}) caption->hide();
    row->addWidget(TopPanel);

    WorkloadPanel = MakeRowPart(BackPanel, "WorkloadPanel");
    auto* strip = new QHBoxLayout(WorkloadPanel);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    buttons_ = new QWidget(WorkloadPanel);
    buttons_->setObjectName("WorkloadButtonPanel");
    auto* pair = new QHBoxLayout(buttons_);
    pair->setContentsMargins(6, 0, 6, 0);
    pair->addWidget(MinusBitBtn);
    pair->addWidget(PlusBitBtn);
    strip->addWidget(buttons_);
    auto* borg = new QHBoxLayout(BorgPanel);
    borg->setContentsMargins(4, 0, 4, 0);
    borg->addWidget(BorgComboBox);
    TheBorgLabel->hide();
    strip->addWidget(BorgPanel);
    Bevel = MakeRowPart(WorkloadPanel, "Bevel");
    Bevel->setFrameShape(QFrame::VLine);
    Bevel->setFrameShadow(QFrame::Sunken);
    Bevel->setMinimumSize(5, 51);
    strip->addWidget(Bevel);
    strip->addSpacing(4);
    strip->addWidget(LampRow());
    strip->addSpacing(4);
    // This widget has no layout: PlaceMessages sets the geometry of both labels. It therefore
    // needs the explicit minimum width, as no layout would supply one.
    messages_ = new QWidget(WorkloadPanel);
    messages_->setObjectName("MessagePanel");
    Info1Label = new QLabel(messages_);
    Info1Label->setObjectName("Info1Label");
    Info2Label = new QLabel(messages_);
    Info2Label->setObjectName("Info2Label");
    for (QLabel* info : {Info1Label, Info2Label}) info->setWordWrap(true);
    messages_->setMinimumWidth(233);
    strip->addWidget(messages_, 1);
    row->addWidget(WorkloadPanel, 1);

    // Person settings and test information open over the clock and the
    // values, outside the row's layout so the columns stay where they are.
    for (QFrame* box : {PersonSettingsPanel, SavePanel}) {
        new QHBoxLayout(box);
        box->layout()->setContentsMargins(4, 2, 4, 2);
    }
    auto* settings = PersonSettingsPanel->layout();
    PersonSettingsPanel->findChild<QLabel*>("PersonSettingsLabel")->hide();
    // The order of the names is the order in the box. They are object names, so each must match
    // the name its widget was given.
    for (const char* name : {"SeatHeightLabel", "SeatHeightUpDown", "MaxHrLabel", "MaxHrUpDown",
                             "MetronomLabel", "MetronomUpDown"})
        settings->addWidget(PersonSettingsPanel->findChild<QWidget*>(name));
    IProtocolLabel = new QLabel("Protocol:", PersonSettingsPanel);
    IProtocolLabel->setObjectName("IProtocolLabel");
    IProtocolLabel->setCursor(Qt::PointingHandCursor);
    // Stays hidden until SetTestKind is called for an incremental test.
    IProtocolLabel->hide();
    settings->addWidget(IProtocolLabel);
    settings->addWidget(ProtocolLabel);
    settings->addWidget(PersonSettingsPanel->findChild<QWidget*>("HidePSettingsSpeedButton"));
    auto* save = SavePanel->layout();
    SavePanel->findChild<QLabel*>("TestInformationLabel")->hide();
    for (const char* name : {"SupervisorLabel", "SupervisorEdit", "AdditionalInfoLabel", "AdditionalInfoMemo",
                             "HideTestInfoSpeedButton"})
        save->addWidget(SavePanel->findChild<QWidget*>(name));
    SupervisorEdit->setMinimumWidth(171);
    AdditionalInfoMemo->setMaximumHeight(40);
    // Comes last because it sizes the panels and boxes created above.
    ApplyColumns();
}

// Sets every width anew from the row's current font, so it can be called as often as the font
// changes.
void TShortMultiForm::ApplyColumns() {
    using C = MultiRowColumns;
    const MultiRowColumns columns = RowColumnsAtFont(font());
    const QFont value = RowValueFont(font());
    ComLabel->setFixedWidth(columns.Width(C::Ergometer));
    // The panel contains the ergometer label as well as the person and the stop button, so it
    // spans two columns of the table.
    PersonPanel->setFixedWidth(columns.Width(C::Ergometer) + columns.Width(C::Person));
    BottomPanel->setFixedWidth(columns.Width(C::Time));
    HRLabel->setFixedWidth(columns.Width(C::HeartRate));
    RpmLabel->setFixedWidth(columns.Width(C::Speed));
    AdjustedWorkloadLabel->setFixedWidth(columns.Width(C::Workload));
    TopPanel->setFixedWidth(columns.Width(C::HeartRate) + columns.Width(C::Speed) +
                            columns.Width(C::Workload));
    buttons_->setFixedWidth(columns.Width(C::WorkloadButtons));
    BorgPanel->setFixedWidth(columns.Width(C::Borg));
    // The value labels carry a font of their own, so they would not follow the row's font by
    // themselves.
    for (QLabel* label : {HRLabel, RpmLabel, AdjustedWorkloadLabel, TimeLabel}) label->setFont(value);
    const double scale = fontMetrics().height() / kDesignLineHeight;
    // A line height of 13 pixels gives 53 and one of 26 gives 106; smaller fonts never bring the
    // row below 53.
    setMinimumHeight(std::max(53, static_cast<int>(53 * scale)));
    PlaceOverlays();
}

// Lays both boxes over the row from the clock's column rightwards, at full row height. A box is at
// least its design width, and wider if its content asks for more.
void TShortMultiForm::PlaceOverlays() {
    const MultiRowColumns columns = RowColumnsAtFont(font());
    const int left = columns.Left(MultiRowColumns::Time);
    const std::pair<QFrame*, int> boxes[] = {{PersonSettingsPanel, personSettingsWidth_}, {SavePanel, 478}};
    for (const auto& [box, designWidth] : boxes) {
        box->setGeometry(left, 0, std::max(designWidth, box->sizeHint().width()), height());
        // The boxes overlap the row's panels and must be on top of them to be seen and clicked.
        box->raise();
    }
}

void TShortMultiForm::changeEvent(QEvent* event) {
    TBaseMultiForm::changeEvent(event);
    // The pointer is null until Arrange has created the buttons, and a font change arriving before
    // that must not touch widgets that do not exist yet.
    if (event->type() == QEvent::FontChange && buttons_) ApplyColumns();
}

// Names each frame in the selectors, so that other widgets inside the row keep their usual look.
// The colour is read once, when the row is built.
void TShortMultiForm::PaintAlternateRow() {
    // The highlight-text colour is light in most themes; the text on it is
    // fixed dark so dark themes keep it readable.
    const QString light = QApplication::palette().color(QPalette::HighlightedText).name();
    QString sheet;
    for (const char* part :
         {"BottomPanel", "BackPanel", "TopPanel", "WorkloadPanel", "BorgPanel", "PersonPanel"})
        sheet += QString("QFrame#%1 { background-color: %2; } QFrame#%1 QLabel { color: black; } ")
                     .arg(part, light);
    BackPanel->setStyleSheet(sheet);
    // A widget's own style sheet wins over that of its parent, so the heart rate stays red despite
    // the black set for labels above.
    HRLabel->setStyleSheet(QString("QLabel#HRLabel { color: red; background-color: %1; }").arg(light));
    PersonPanel->setStyleSheet(
        QString("QFrame#PersonPanel { background-color: %1; } QFrame#PersonPanel QLabel { color: black; }")
            .arg(light));
}

// A line that the routing leaves unset keeps its present text, while an empty string clears it.
// The layout step must follow the texts, as it depends on which lines are empty.
void TShortMultiForm::ShowSuggestion(const std::string& text) {
    const RowMessageLines lines = RouteRowMessage(text, RowMessageTexts::FromLanguageFile());
    if (lines.line1) Info1Label->setText(QString::fromStdString(*lines.line1));
    if (lines.line2) Info2Label->setText(QString::fromStdString(*lines.line2));
    if (lines.shown) MarkSuggestionShown();
    ApplyMessageLayout();
}

// Clears the first line only; a text on the second stays and moves up, since its top goes from 28
// to 14.
void TShortMultiForm::ClearSuggestion() {
    Info1Label->clear();
    ApplyMessageLayout();
}

// Must run after every change of the texts. Alone, the first line is centred in the height; with a
// second line below, it moves to the top.
void TShortMultiForm::ApplyMessageLayout() {
    Info1Label->setAlignment(Qt::AlignHCenter |
                             (Info2Label->text().isEmpty() ? Qt::AlignVCenter : Qt::AlignTop));
    Info2Label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // In design pixels, 28 leaves room above the second line for two text lines of 13, and 14 for
    // one.
    info2Top_ = Info1Label->text().isEmpty() ? 14 : 28;
    PlaceMessages();
}

// Scales the design position to the row's font: with a line height of 26 pixels, a top of 28
// becomes 56. Without a second line the first gets the whole height, which its vertical centring
// needs.
void TShortMultiForm::PlaceMessages() {
    const double scale = fontMetrics().height() / kDesignLineHeight;
    const int top = static_cast<int>(info2Top_ * scale);
    const QSize area = messages_->size();
    Info1Label->setGeometry(0, 0, area.width(), Info2Label->text().isEmpty() ? area.height() : top);
    // In an area shorter than the top position the height would turn negative, so it stops at 0.
    Info2Label->setGeometry(0, top, area.width(), std::max(area.height() - top, 0));
}

// Neither the message labels nor the boxes belong to a layout, so nothing else would fit them to
// the new size.
void TShortMultiForm::resizeEvent(QResizeEvent* event) {
    TBaseMultiForm::resizeEvent(event);
    PlaceMessages();
    PlaceOverlays();
}

// With no chart and its captions hidden, the row takes only the range and steps from the table. An
// unknown mode leaves them unchanged.
void TShortMultiForm::SetWorkloadUnit(int manualMode) {
    const auto unit = separate_multi_layout::ForManualMode(manualMode);
    if (!unit) return;
    SetWorkloadRange(unit->minimum, unit->maximum, unit->largeStep, unit->mediumStep, unit->smallStep,
                     unit->tenths);
}

// Kinds other than manual and incremental need no change to the row.
void TShortMultiForm::SetTestKind(MultiTestKind kind) {
    if (kind == MultiTestKind::Manual) {
        SetWorkloadUnit(Controller().ManualMode());
    } else if (kind == MultiTestKind::Incremental) {
        // The protocol label needs 160 pixels more, so the settings box grows from 442 to 602. The
        // width must be set before PlaceOverlays reads it.
        personSettingsWidth_ = 442 + 160;
        PlaceOverlays();
        IProtocolLabel->show();
    }
}
