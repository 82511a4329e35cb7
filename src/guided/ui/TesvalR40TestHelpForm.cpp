/*
 * Builds a static help dialog with two boxes of instructions beside a picture of the ergometer,
 * and a Close button below. All the work happens in the constructor: it creates the controls with
 * English texts, places them in nested layouts, sets up wrapping, and last passes the caption and
 * text controls on for translation. No test state is read or changed here.
 */
#include "guided/ui/TesvalR40TestHelpForm.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/ui/Translate.h"
#include "base/ui/WrappedLabelHeight.h"
#include "config/TextCtrl.h"
#include "device/ui/BikePicture.h"
#include "exercise/frame/ui/WindowCaption.h"
#include "base/ui/NamedWidgets.h"

TTesvalR40TestHelpForm::TTesvalR40TestHelpForm(QWidget* owner) : QDialog(owner) {
    setObjectName("TesvalR40TestHelpForm");
    setWindowTitle("Test Help");
    // A title bar without system menu or close box: Close closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // With a minimum set explicitly, the layout's default constraint no longer raises the window's
    // minimum to what its contents need.
    setMinimumSize(507, 281);

    ComputerGroupBox = new QGroupBox("Testing with computer connection", this);
    ComputerGroupBox->setObjectName("ComputerGroupBox");
    SelectPersonLabel = NamedLabel("SelectPersonLabel", "- Select the test person", ComputerGroupBox);
    SelectTestLabel =
        NamedLabel("SelectTestLabel", "- Select the Tesval R40E test --> Run", ComputerGroupBox);
    SelectProtocolLabel =
        NamedLabel("SelectProtocolLabel", "- Select the test protocol from the ergometer", ComputerGroupBox);
    StartTestLabel = NamedLabel("StartTestLabel", "- Start the test from the ergometer", ComputerGroupBox);
    // Passing the group box to the layout's constructor installs it there; the labels are already
    // children of the box, so the layout only positions them.
    auto* computer = new QVBoxLayout(ComputerGroupBox);
    for (QLabel* label : {SelectPersonLabel, SelectTestLabel, SelectProtocolLabel, StartTestLabel})
        computer->addWidget(label);

    ConnectingGroupBox = new QGroupBox("Connecting the Tesval R40E Ergometer", this);
    ConnectingGroupBox->setObjectName("ConnectingGroupBox");
    UseAALabel =
        NamedLabel("UseAALabel", "- Use USB Male A-A cable to connect the ergometer", ConnectingGroupBox);
    // This label, the symbol and ShowingLabel form one sentence: "sending data via USB when", the
    // icon, "is showing on the ergometer's screen". A translation has to keep the two halves in
    // that order.
    SendingDataLabel =
        NamedLabel("SendingDataLabel", "- The ergometer is sending data via USB when", ConnectingGroupBox);
    Image2 = new QLabel(ConnectingGroupBox);
    Image2->setObjectName("Image2");
    Image2->setPixmap(QPixmap(":/icons/usb_symbol.png"));
    // The pixmap is not scaled here, so an icon larger than 32 x 32 would be cut off.
    Image2->setFixedSize(32, 32);
    ShowingLabel = NamedLabel("ShowingLabel", "is showing on the ergometer's screen", ConnectingGroupBox);
    OnlySendsLabel =
        NamedLabel("OnlySendsLabel", "- Note that the ergometer only sends data", ConnectingGroupBox);
    CannotControlLabel = NamedLabel("CannotControlLabel",
                                    "- The ergometer cannot be controlled from software", ConnectingGroupBox);
    auto* connecting = new QVBoxLayout(ConnectingGroupBox);
    connecting->addWidget(UseAALabel);
    connecting->addWidget(SendingDataLabel);
    auto* symbolRow = new QHBoxLayout;
    symbolRow->addSpacing(12);
    symbolRow->addWidget(Image2);
    symbolRow->addWidget(ShowingLabel, 1);
    // symbolRow is created without a parent; adding it here hands its ownership to the outer
    // layout.
    connecting->addLayout(symbolRow);
    connecting->addWidget(OnlySendsLabel);
    connecting->addWidget(CannotControlLabel);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(BikePicture("R40E", QColor(40, 140, 80)));
    Image1->setFixedSize(kBikePictureSize);
    // Fits the pixmap to the label's fixed size, even if the two differ.
    Image1->setScaledContents(true);

    auto* bevel = new QFrame(this);
    bevel->setObjectName("Bevel1");
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    CloseButton = NamedButton("CloseButton", "Close", this);
    // accept() hides the dialog and ends a modal run with the result Accepted; Escape still closes
    // it through QDialog's reject().
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(ComputerGroupBox);
    texts->addWidget(ConnectingGroupBox);
    auto* top = new QHBoxLayout;
    top->addLayout(texts, 1);
    // The texts have stretch 1 and the picture 0, so extra width goes to the texts while the
    // picture stays at the top.
    top->addWidget(Image1, 0, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(bevel);
    layout->addLayout(buttons);

    // The texts wrap where a larger font leaves them too little room beside the picture.
    for (QLabel* label : {SelectPersonLabel, SelectTestLabel, SelectProtocolLabel, StartTestLabel, UseAALabel,
                          SendingDataLabel, ShowingLabel, OnlySendsLabel, CannotControlLabel})
        KeepWrappedTextWhole(label);

    SetWindowCaption(this, TextCtrl::Instance().GetText("TesvalR40TestHelpForm", "Caption"));
    // The list's type is spelled out because its elements are pointers to different widget
    // classes, from which no common type is deduced. A new control with text must be added here,
    // and a new label to the wrapping list above too.
    for (QWidget* control : std::initializer_list<QWidget*>{
             ComputerGroupBox, SelectPersonLabel, SelectProtocolLabel, SelectTestLabel, StartTestLabel,
             ConnectingGroupBox, CannotControlLabel, OnlySendsLabel, SendingDataLabel, ShowingLabel,
             UseAALabel, CloseButton})
        TranslateControl("TesvalR40TestHelpForm", control);
}
