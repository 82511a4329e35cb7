#include "browser/ui/WelcomeScreenForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/ui/GuardedSlot.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/MinimumClientSize.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/ShellOpener.h"
#include "base/ui/Translate.h"
#include "base/ui/UiServices.h"
#include "base/ui/WindowContext.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"

namespace {

constexpr QRgb kBackground = qRgb(251, 251, 251);

QLabel* Link(QWidget* parent, const char* name, const char* caption, QObject* filter) {
    QLabel* label = NamedLabel(name, caption, parent);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(filter);
    return label;
}

// Our own picture of an ergometer in place of a photograph.
QPixmap BikePicture() {
    QPixmap picture(200, 200);
    picture.fill(QColor(kBackground));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 70), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(QPoint(60, 140), 40, 40);   // flywheel
    p.drawLine(60, 140, 120, 60);              // frame to the saddle
    p.drawLine(60, 140, 160, 150);             // base
    p.drawLine(120, 60, 150, 45);              // handlebar stem
    p.drawLine(105, 55, 135, 55);              // saddle
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(QPoint(150, 45), 8, 8);      // display
    return picture;
}

}  // namespace

TWelcomeScreenForm::TWelcomeScreenForm(QWidget* owner, ShellOpener& shell, UiServices& ui, const char* webAddress)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      shell_(shell),
      ui_(ui),
      webAddress_(webAddress ? webAddress : "") {
    setObjectName("WelcomeScreenForm");
    setWindowTitle("Welcome Screen");
    // A fixed background fixes the texts' colour too, whatever the desktop's theme.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(kBackground));
    colours.setColor(QPalette::WindowText, Qt::black);
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::ButtonText, Qt::black);
    colours.setColor(QPalette::Button, QColor(240, 240, 240));
    colours.setColor(QPalette::Base, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);

    QVBoxLayout* layout = LayoutWithMinimumClientSize(this, {692, 415});
    auto* body = new QHBoxLayout;
    body->addWidget(BuildLeftColumn());
    body->addWidget(BuildTexts(), 1);
    layout->addLayout(body, 1);

    auto* bottom = new QHBoxLayout;
    showCheckBox_ = new QCheckBox("Don't show welcome screen again", this);
    showCheckBox_->setObjectName("ShowCheckBox");
    bottom->addWidget(showCheckBox_);
    bottom->addStretch(1);
    auto* close = new QPushButton("Close", this);
    close->setObjectName("StartSpeedButton");
    connect(close, &QPushButton::clicked, this, Guarded([this] { StartSpeedButtonClick(); }));
    bottom->addWidget(close);
    layout->addLayout(bottom);
    TranslateForm();
}

QWidget* TWelcomeScreenForm::BuildLeftColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    auto* bike = NamedLabel("BikeImage", "", column);
    bike->setPixmap(BikePicture());
    layout->addWidget(bike);
    auto* logo = NamedLabel("LogoImage", "", column);
    logo->setPixmap(QPixmap(":/icons/application.png"));
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    webAddressLabel_ = Link(column, "WebAddressLabel", webAddress_.c_str(), this);
    QPalette blue = webAddressLabel_->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    webAddressLabel_->setPalette(blue);
    webAddressLabel_->setVisible(!webAddress_.empty());
    layout->addWidget(webAddressLabel_);
    return column;
}

QWidget* TWelcomeScreenForm::BuildTexts() {
    auto* texts = new QWidget(this);
    auto* layout = new QVBoxLayout(texts);
    auto* heading = NamedLabel("HeadingLabel", "Tesval R60E Analysis Software", texts);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPixelSize(24);
    heading->setFont(bold);
    layout->addWidget(heading);
    layout->addSpacing(24);
    // The link continues the first line, 1 pixel after its end, however long the translation.
    auto* first = new QHBoxLayout;
    first->setSpacing(1);
    how1_ = NamedLabel("How1Label", "How to get started (for more information, see the", texts);
    manual_ = Link(texts, "ManualLabel", "software manual", this);
    first->addWidget(how1_);
    first->addWidget(manual_);
    first->addStretch(1);
    layout->addLayout(first);
    for (const auto& [name, caption] :
         {std::pair{"How5Label", "- Close the welcome screen"}, std::pair{"How2Label", "- Create a group"},
          std::pair{"How3Label", "- Select the new group and create a person"},
          std::pair{"How4Label", "- Select the new person and click one of the test buttons to start the test"}})
        layout->addWidget(NamedLabel(name, caption, texts));
    layout->addSpacing(16);
    auto* important = NamedLabel("Important1Label", "Important!", texts);
    QFont strong = important->font();
    strong.setBold(true);
    important->setFont(strong);
    layout->addWidget(important);
    for (const auto& [name, caption] :
         {std::pair{"Important2StaticText", "Before starting the tests, please make sure that:"},
          std::pair{"Important3Label", "- The Tesval R60E / R30E has been powered on"},
          std::pair{"Important4Label", "- The serial cable has been connected between the ergometer and the PC"},
          std::pair{"Important5Label", "- The correct serial port has been selected from the program's settings"}})
        layout->addWidget(NamedLabel(name, caption, texts));
    layout->addStretch(1);
    return texts;
}

void TWelcomeScreenForm::TranslateForm() {
    setWindowTitle(QString::fromStdString(TextCtrl::Instance().GetText("WelcomeScreenForm", "Caption")));
    for (const char* name : {"HeadingLabel", "How1Label", "How2Label", "How3Label", "How4Label", "How5Label",
                             "Important1Label", "Important2StaticText", "Important3Label", "Important4Label",
                             "Important5Label", "ShowCheckBox", "StartSpeedButton", "ManualLabel"})
        TranslateControl("WelcomeScreenForm", findChild<QWidget*>(name));
}

void TWelcomeScreenForm::StartSpeedButtonClick() {
    if (showCheckBox_->isChecked()) {
        Settings::Instance().WelcomingScreen = false;
        Settings::Instance().Save();
    }
    hide();
}

void TWelcomeScreenForm::ManualLabelClick() {
    if (!OpenInProgramFolder(shell_, "Tesval Manual.pdf"))
        ui_.ShowMessage(TextCtrl::Instance().GetText("WelcomeScreenForm", "_ManualNotFound"));
}

void TWelcomeScreenForm::WebAddressLabelClick() {
    if (!webAddress_.empty()) shell_.OpenWebAddress(webAddress_);
}

bool TWelcomeScreenForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == manual_) {
            RunGuarded([this] { ManualLabelClick(); });
            return true;
        }
        if (watched == webAddressLabel_) {
            RunGuarded([this] { WebAddressLabelClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int ShowWelcomeScreen(WindowContext& context) {
    auto* form = new TWelcomeScreenForm(context.owner, context.mainWindow->Shell(), context.mainWindow->Ui());
    form->setModal(false);
    form->show();
    form->raise();
    form->activateWindow();
    return QDialog::Accepted;
}
