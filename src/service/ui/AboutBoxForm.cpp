/*
 * Builds the About window in one constructor: the picture and the product details side by side, a
 * line below them, then the credits and the OK button. The version text comes from
 * ReadVersionString, the names and addresses from the branding constants. A click on a link goes
 * from the label's signal to a click method, which has ServiceUiServices open the page.
 */
#include "service/ui/AboutBoxForm.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "service/VersionInfo.h"
#include "service/ui/ServiceBranding.h"
#include "service/ui/ServicePictures.h"
#include "service/ui/ServiceUiServices.h"

namespace {

QLabel* Heading(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font("Arial");
    // A size in pixels does not follow the screen's dots per inch as a point size would.
    font.setPixelSize(16);
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Both %1 marks take the same address, as target and as visible text. QLabel does not open the
// link itself by default but reports the click through linkActivated, which the constructor
// connects.
QLabel* Link(const QString& name, const QString& address, QWidget* parent) {
    auto* label = new QLabel(QString("<a href=\"%1\" style=\"color:#0000ff\">%1</a>").arg(address), parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::RichText);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

}  // namespace

AboutBoxForm::AboutBoxForm(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutBoxForm");
    setWindowTitle("About Tesval R30E/R60E Service Program");
    setMinimumSize(444, 205);

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* image = new QLabel(frame);
    image->setObjectName("Image1");
    image->setPixmap(ServicePicture("About"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    frameLayout->addWidget(image);

    // Kept in a member because VersionText reads the shown text back from it.
    version_ = Heading("Version", QString::fromStdString(ReadVersionString("FileVersion")), this);
    auto* tesvalLink = Link("TesvalWwwLabel", branding::kMakerWebAddress, this);
    auto* coDeveloperLink = Link("IxoWwwLabel", branding::kCoDeveloperWebAddress, this);
    // The address that comes with the signal is dropped; the click methods use the same constants
    // the links were built from.
    connect(tesvalLink, &QLabel::linkActivated, this, [this] { TesvalWwwLabelClick(); });
    connect(coDeveloperLink, &QLabel::linkActivated, this, [this] { IxoWwwLabelClick(); });

    // Layouts made without a parent belong to the layout they are added to, and in the end to the
    // one set on the dialog.
    auto* details = new QVBoxLayout;
    details->addWidget(Heading("ProductName", branding::kProductName, this));
    details->addWidget(version_);
    details->addSpacing(6);
    details->addWidget(new QLabel("Distribution:", this));
    for (const char* line : {branding::kCompanyName, branding::kPostalAddress, branding::kTelephone, branding::kFax})
        details->addWidget(new QLabel(line, this));
    details->addWidget(tesvalLink);
    details->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(frame, 0, Qt::AlignTop);
    top->addLayout(details, 1);

    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OkBitBtn");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* credits = new QVBoxLayout;
    credits->addWidget(new QLabel(branding::kCreditLine1, this));
    credits->addWidget(new QLabel(branding::kCreditLine2, this));
    credits->addWidget(coDeveloperLink);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(credits, 1);
    bottom->addWidget(buttons, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(bevel);
    layout->addLayout(bottom);
    // Keeps the window from being made smaller than its contents need.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
}

QString AboutBoxForm::VersionText() const { return version_->text(); }

void AboutBoxForm::TesvalWwwLabelClick() { ServiceUiServices::Current().OpenUrl(QUrl(branding::kMakerWebAddress)); }

void AboutBoxForm::IxoWwwLabelClick() {
    ServiceUiServices::Current().OpenUrl(QUrl(branding::kCoDeveloperWebAddress));
}
