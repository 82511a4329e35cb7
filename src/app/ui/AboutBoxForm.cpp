/*
 * Builds the About dialog in code, translates it and opens its two web links through a
 * ShellOpener. The constructor creates and names the widgets, nests the layouts and calls
 * TranslateForm last, since that needs the finished controls. LinkLabel ties each link to one of
 * the two click methods. RunAboutBox shows the dialog modally and picks the shell it uses.
 */
#include "app/ui/AboutBoxForm.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/AboutPicture.h"
#include "app/ui/AboutTexts.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/ShellOpener.h"
#include "base/ui/Translate.h"
#include "base/ui/WindowContext.h"
#include "config/TextCtrl.h"

namespace {

// A centred bold label at one and a half times the default size, so a 10 point font becomes 15
// point.
QLabel* TitleLabel(const char* name, const QString& text, QWidget* parent) {
    QLabel* label = NamedLabel(name, text, parent);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.5);
    label->setFont(font);
    return label;
}

}  // namespace

TAboutBoxForm::TAboutBoxForm(QWidget* owner, ShellOpener& shell, const std::string& version)
    : QDialog(owner), shell_(shell) {
    setObjectName("AboutBoxForm");
    setWindowTitle("About Tesval Test Software");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* bevel1 = new QFrame(this);
    bevel1->setObjectName("Bevel1");
    bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* image1 = new QLabel(bevel1);
    image1->setObjectName("Image1");
    image1->setPixmap(AboutPicture());
    auto* bevelLayout = new QVBoxLayout(bevel1);
    bevelLayout->setContentsMargins(2, 2, 2, 2);
    bevelLayout->addWidget(image1);

    productName_ = TitleLabel("ProductName", "Tesval Unisuite Software", this);
    // Only the prefix for now; TranslateForm sets the whole text with the version number.
    version_ = TitleLabel("Version", "Ver. ", this);

    auto* panel = new QFrame(this);
    panel->setObjectName("TesvalPanel");
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* panelLayout = new QVBoxLayout(panel);
    label1_ = NamedLabel("Label1", "Distribution:", panel);
    panelLayout->addWidget(label1_);
    for (const char* line : about_texts::kDistributorLines) panelLayout->addWidget(new QLabel(line, panel));
    // LinkLabel makes the label a child of the dialog; adding it to this layout moves it to the
    // panel.
    panelLayout->addWidget(LinkLabel("TesvalWwwLabel", about_texts::kMakerWebAddress));

    // Created without a parent: the layout it is added to takes it over, and the widgets in it end
    // up as children of the dialog.
    auto* right = new QVBoxLayout;
    right->addWidget(productName_);
    right->addWidget(version_);
    right->addWidget(panel);

    auto* top = new QHBoxLayout;
    top->addWidget(bevel1, 0, Qt::AlignTop);
    top->addLayout(right, 1);

    auto* bevel2 = new QFrame(this);
    bevel2->setObjectName("Bevel2");
    bevel2->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    copyright_ = NamedLabel("Copyright", about_texts::kCreditLine, this);
    auto* label6 = NamedLabel("Label6", about_texts::kRightsLine, this);
    okBitBtn_ = new QPushButton("OK", this);
    okBitBtn_->setObjectName("OkBitBtn");
    okBitBtn_->setDefault(true);
    connect(okBitBtn_, &QPushButton::clicked, this, &QDialog::accept);

    auto* credits = new QGridLayout;
    credits->addWidget(copyright_, 0, 0);
    credits->addWidget(LinkLabel("IxoWwwLabel", about_texts::kPartnerWebAddress), 0, 1);
    credits->addWidget(label6, 1, 0, 1, 2);
    // The button spans both text rows in the third column. The stretch on the second column takes
    // up spare width, which keeps the button at the right edge.
    credits->addWidget(okBitBtn_, 0, 2, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    credits->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(bevel2);
    layout->addLayout(credits);
    // The dialog keeps to the size its contents ask for, so it grows with longer translated texts
    // and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    TranslateForm(version);
}

// The name also selects the click method: "TesvalWwwLabel" gets the maker's, any other name the
// partner's. Those methods open their own constants, so the address passed here is just what the
// label shows and must match them.
QLabel* TAboutBoxForm::LinkLabel(const char* name, const char* address) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setTextFormat(Qt::RichText);
    // One arg call fills both %1, the link target and the visible text. Escaping keeps characters
    // such as & or a quote from breaking the markup.
    label->setText(QString("<a href=\"%1\" style=\"color:#0000ff; text-decoration:underline\">%1</a>")
                       .arg(QString(address).toHtmlEscaped()));
    // Links react to mouse and keyboard. QLabel opens no link by itself by default but emits
    // linkActivated, which leads to the shell.
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setCursor(Qt::PointingHandCursor);
    const bool maker = std::string_view(name) == "TesvalWwwLabel";
    connect(label, &QLabel::linkActivated, this,
            Guarded(this, maker ? &TAboutBoxForm::TesvalWwwLabelClick : &TAboutBoxForm::IxoWwwLabelClick));
    return label;
}

void TAboutBoxForm::TranslateForm(const std::string& version) {
    // A language file without the text leaves the built-in caption.
    const std::string caption = TextCtrl::Instance().GetText("AboutBoxForm", "Caption");
    if (!caption.empty()) setWindowTitle(QString::fromStdString(caption));
    // The casts give the list one element type. The remaining labels, among them the distributor
    // lines and the rights line, keep their built-in text.
    for (QWidget* control : {static_cast<QWidget*>(productName_), static_cast<QWidget*>(label1_),
                             static_cast<QWidget*>(copyright_), static_cast<QWidget*>(okBitBtn_)})
        TranslateControl("AboutBoxForm", control);
    // The prefix is not translated: version 2.1 always shows as "Ver. 2.1".
    version_->setText(QString::fromStdString("Ver. " + version));
}

void TAboutBoxForm::TesvalWwwLabelClick() { shell_.OpenWebAddress(about_texts::kMakerWebAddress); }

void TAboutBoxForm::IxoWwwLabelClick() { shell_.OpenWebAddress(about_texts::kPartnerWebAddress); }

int RunAboutBox(WindowContext& context) {
    // Used when there is no main window. The form keeps a reference to its shell, so this one is
    // declared first and outlives it.
    ShellOpener plainShell;
    TAboutBoxForm form(context.owner, context.mainWindow ? context.mainWindow->Shell() : plainShell);
    return form.exec();
}
