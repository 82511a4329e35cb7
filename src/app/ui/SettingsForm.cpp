#include "app/ui/SettingsForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "app/ui/MaxHrRangeFields.h"
#include "app/ui/WindowRunner.h"
#include "base/FormatSettings.h"
#include "base/Paths.h"
#include "base/UserPrompts.h"
#include "base/ui/DialogButtons.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/ModalRunner.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/Translate.h"
#include "base/ui/UiServices.h"
#include "config/LanguageFile.h"
#include "config/RunMagnetCount.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/DBLMapper.h"
#include "data/DBTools.h"
#include "device/PortRegistry.h"

namespace {

constexpr int kFlywheelKp[] = {7, 10, 14};
constexpr int kPortCount = 255;


// Item lists are rebuilt from indexed keys; the language-key check wants each written out.
QString UnitsItem(int index) {
    const TextCtrl& texts = TextCtrl::Instance();
    return QString::fromStdString(index == 0 ? texts.GetText("SettingsForm", "UnitsRadioGroup0")
                                             : texts.GetText("SettingsForm", "UnitsRadioGroup1"));
}

QString ReportTypeItem(int index) {
    const TextCtrl& texts = TextCtrl::Instance();
    return QString::fromStdString(index == 0 ? texts.GetText("SettingsForm", "ReportTypeComboBox0")
                                             : texts.GetText("SettingsForm", "ReportTypeComboBox1"));
}

QString FlywheelItem(int index) {
    const TextCtrl& texts = TextCtrl::Instance();
    switch (index) {
        case 0: return QString::fromStdString(texts.GetText("SettingsForm", "FlywheelRadioGroup0"));
        case 1: return QString::fromStdString(texts.GetText("SettingsForm", "FlywheelRadioGroup1"));
        default: return QString::fromStdString(texts.GetText("SettingsForm", "FlywheelRadioGroup2"));
    }
}

QLineEdit* Edit(const char* name, int maxLength, QWidget* parent) {
    auto* edit = Named(new QLineEdit(parent), name);
    edit->setMaxLength(maxLength);
    return edit;
}

QButtonGroup* RadioItems(QGroupBox* group, QBoxLayout* layout, int count) {
    auto* buttons = new QButtonGroup(group);
    for (int i = 0; i < count; ++i) {
        auto* radio = new QRadioButton(group);
        buttons->addButton(radio, i);
        layout->addWidget(radio);
    }
    return buttons;
}

void SortCaseInsensitive(QStringList& list) {
    std::sort(list.begin(), list.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
}

QString LanguageFolder() { return QString::fromStdString(Paths::ProgramFolder() + "Languages/"); }

}  // namespace

TSettingsForm::TSettingsForm(QWidget* owner, const WindowRunner& windows)
    : QDialog(owner), settings_(Settings::Instance()), windows_(windows) {
    setObjectName("SettingsForm");
    setWindowTitle("Settings");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);

    pages_ = Named(new QTabWidget(this), "SettingsPageControl");
    // Every tab stays in sight at every font size: the dialog grows instead.
    pages_->setUsesScrollButtons(false);
    pages_->addTab(BuildBikesPage(), "Bikes");
    pages_->addTab(BuildGeneralPage(), "General Settings");
    pages_->addTab(BuildMaxHrPage(), "Person Settings");
    pages_->addTab(BuildAerobicPage(), "Aerobic");
    QWidget* anaerobic = BuildAnaerobicPage();
    pages_->addTab(anaerobic, "Anaerobic");
    pages_->setTabVisible(pages_->indexOf(anaerobic), false);
    anaerobic->setEnabled(false);
    pages_->setCurrentIndex(0);

    const DialogButtons buttons =
        AddOkCancelButtons(this, "OkBitBtn", "CancelBitBtn", "Cancel", [this] { OkBitBtnClick(); });
    okBitBtn_ = buttons.ok;
    cancelBitBtn_ = buttons.cancel;

    firstStartLabel_ =
        NamedLabel("FirstStartLabel", "First start: check these settings, then choose OK to begin.", this);
    firstStartLabel_->setWordWrap(true);
    firstStartLabel_->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(firstStartLabel_);
    layout->addWidget(pages_);
    layout->addWidget(buttons.box);

    for (QWidget* control : std::initializer_list<QWidget*>{comPortComboBox_, userEdit_, phoneEdit_, countryComboBox_,
                                                            defaultSupervisorNameEdit_, reportTypeComboBox_})
        SwallowEnter(control);

    TranslateForm();
    setWindowIcon(QIcon(":/icons/application.png"));
    FillCountryList();
    FillLanguageList();
    FillPortList();
    unitsButtons_->button(DBTools::SIPreferred() ? 0 : 1)->setChecked(true);
    const int* kp = std::find(std::begin(kFlywheelKp), std::end(kFlywheelKp), settings_.GetFlywheelMax());
    if (kp != std::end(kFlywheelKp)) flywheelButtons_->button(static_cast<int>(kp - kFlywheelKp))->setChecked(true);
    flywheelRadioGroup_->setVisible(true);
}

QWidget* TSettingsForm::BuildBikesPage() {
    auto* page = Named(new QWidget, "BikesTabSheet");
    auto* group = Named(new QGroupBox("Serial Port Search", page), "SerialSearchGroupBox");
    comPortComboBox_ = Named(new QComboBox(group), "ComPortComboBox");
    auto* advanced = Named(new QPushButton("Advanced Search", group), "AdvancedSearchButton");
    auto* search = Named(new QPushButton("Search Connection", group), "SearchSerialButton");
    search->setVisible(false);
    auto* makeSure =
        NamedLabel("MakeSureLabel", "Make sure that the Tesval bike is connected properly to the PC.", group);
    makeSure->setWordWrap(true);
    connect(advanced, &QPushButton::clicked, this, Guarded(this, &TSettingsForm::AdvancedSerialSearch));
    connect(search, &QPushButton::clicked, this, Guarded(this, &TSettingsForm::SearchSerialButtonClick));

    auto* grid = new QGridLayout(group);
    grid->addWidget(comPortComboBox_, 0, 0);
    grid->addWidget(advanced, 0, 1);
    grid->addWidget(search, 0, 2);
    grid->addWidget(makeSure, 1, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

QWidget* TSettingsForm::BuildGeneralPage() {
    auto* page = Named(new QWidget, "BasicSettingsTabSheet");
    auto* user = Named(new QGroupBox("Company Information", page), "UserInformationGroupBox");
    userEdit_ = Edit("UserEdit", 50, user);
    phoneEdit_ = Edit("PhoneEdit", 30, user);
    auto* userGrid = new QGridLayout(user);
    userGrid->addWidget(NamedLabel("UsernameLabel", "Name:", user), 0, 0);
    userGrid->addWidget(userEdit_, 0, 1);
    userGrid->addWidget(NamedLabel("PhoneLabel", "Phone Number:", user), 1, 0);
    userGrid->addWidget(phoneEdit_, 1, 1);

    unitsRadioGroup_ = Named(new QGroupBox("Measurement Units", page), "UnitsRadioGroup");
    unitsButtons_ = RadioItems(unitsRadioGroup_, new QVBoxLayout(unitsRadioGroup_), 2);

    auto* language = Named(new QGroupBox("Language", page), "LanguageGroupBox");
    languageList_ = Named(new QComboBox(language), "LanguageList");
    (new QVBoxLayout(language))->addWidget(languageList_);
    connect(languageList_, &QComboBox::activated, this, Guarded(this, &TSettingsForm::LanguageListChange));

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(user);
    layout->addWidget(unitsRadioGroup_);
    layout->addWidget(language);
    layout->addStretch();
    return page;
}

QWidget* TSettingsForm::BuildMaxHrPage() {
    auto* page = Named(new QWidget, "MaxHrTabSheet");
    auto* maxHr = Named(new QGroupBox("Maximum Heart Rate Calculation Formula", page), "MaxHrGroupBox");
    auto* grid = new QGridLayout(maxHr);
    grid->addWidget(NamedLabel("FormulaLabel", "Formula", maxHr), 0, 0);
    grid->addWidget(NamedLabel("ApplyLabel", "Apply to People of Age:", maxHr), 0, 1, 1, 4);
    static constexpr const char* kNames[3][5] = {
        {"Formula1CheckBox", "220 - age", "F1LEdit", "F1Label", "F1HEdit"},
        {"Formula2CheckBox", "210 - age * 0.65", "F2LEdit", "F2Label", "F2HEdit"},
        {"Formula3CheckBox", "205 - age * 0.50", "F3LEdit", "F3Label", "F3HEdit"},
    };
    for (int k = 0; k < 3; ++k) {
        Formula& f = formulas_[static_cast<size_t>(k)];
        f.check = Named(new QCheckBox(kNames[k][1], maxHr), kNames[k][0]);
        f.low = Edit(kNames[k][2], 3, maxHr);
        f.dash = NamedLabel(kNames[k][3], "-", maxHr);
        f.high = Edit(kNames[k][4], 3, maxHr);
        for (QLineEdit* edit : {f.low, f.high}) edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("0000") + 12);
        grid->addWidget(f.check, k + 1, 0);
        grid->addWidget(f.low, k + 1, 1);
        grid->addWidget(f.dash, k + 1, 2);
        grid->addWidget(f.high, k + 1, 3);
        connect(f.check, &QCheckBox::clicked, this, Guarded([this, k] { FormulaCheckBoxClick(k); }));
        ShowFormula(k, false);
    }
    grid->setColumnStretch(4, 1);
    auto* note = NamedLabel(
        "NoteLabel", "Note! Given values must cover all ages from 0 to H (H is the highest age possible)",
        maxHr);
    note->setWordWrap(true);
    grid->addWidget(note, 4, 0, 1, 5);
    auto* example = new QHBoxLayout;
    example->addWidget(NamedLabel("ExampleLabel", "Example:", maxHr));
    example->addWidget(NamedLabel("Label9", "[ 0 ] - [ 39 ]", maxHr));
    example->addWidget(NamedLabel("Label10", "[40] - [  H  ]", maxHr));
    example->addStretch();
    grid->addLayout(example, 5, 0, 1, 5);

    auto* defaults = Named(new QGroupBox("Language", page), "DefaultGroupBox");
    countryComboBox_ = Named(new QComboBox(defaults), "CountryComboBox");
    countryComboBox_->setEditable(true);
    countryComboBox_->setInsertPolicy(QComboBox::NoInsert);
    defaultSupervisorNameEdit_ = Edit("DefaultSupervisorNameEdit", 32767, defaults);
    auto* defaultsLayout = new QVBoxLayout(defaults);
    defaultsLayout->addWidget(
        NamedLabel("DefaultCountryLabel", "Default Country in Edit Person Window", defaults));
    defaultsLayout->addWidget(countryComboBox_);
    defaultsLayout->addWidget(NamedLabel("DefaultSupervisorLabel", "Default Supervisor Name", defaults));
    defaultsLayout->addWidget(defaultSupervisorNameEdit_);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(maxHr);
    layout->addWidget(defaults);
    layout->addStretch();
    return page;
}

QWidget* TSettingsForm::BuildAerobicPage() {
    auto* page = Named(new QWidget, "AerobicTabSheet");
    auto* report = Named(new QGroupBox("Report Options", page), "ReportGroupBox");
    reportTypeComboBox_ = Named(new QComboBox(report), "ReportTypeComboBox");
    auto* reportLayout = new QHBoxLayout(report);
    reportLayout->addWidget(NamedLabel("TypeLabel", "Type:", report));
    reportLayout->addWidget(reportTypeComboBox_, 1);

    flywheelRadioGroup_ = Named(new QGroupBox("Flywheel Max", page), "FlywheelRadioGroup");
    flywheelButtons_ = RadioItems(flywheelRadioGroup_, new QHBoxLayout(flywheelRadioGroup_), 3);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(report);
    layout->addWidget(flywheelRadioGroup_);
    layout->addStretch();
    return page;
}

QWidget* TSettingsForm::BuildAnaerobicPage() {
    auto* page = Named(new QWidget, "AnaerobicTabSheet");
    auto* constants = Named(new QGroupBox("Constants", page), "ZorqConstantsGroupBox");
    inertiaEdit_ = Named(new QLineEdit(constants), "InertiaEdit");
    inertiaEdit_->setReadOnly(true);
    auto* change = Named(new QPushButton("...", constants), "ChangeInertiaButton");
    connect(change, &QPushButton::clicked, this, Guarded(this, &TSettingsForm::ChangeInertiaButtonClick));
    magnetUpDown_ = Named(new QSpinBox(constants), "MagnetUpDown");
    magnetUpDown_->setRange(1, 6);
    connect(magnetUpDown_, &QSpinBox::valueChanged, this, Guarded(this, &TSettingsForm::MagnetUpDownClick));
    samplingLabel_ = NamedLabel("SamplingLabel", "", constants);
    auto* grid = new QGridLayout(constants);
    grid->addWidget(NamedLabel("InertiaLabel", "Inertia:", constants), 0, 0);
    grid->addWidget(inertiaEdit_, 0, 1);
    grid->addWidget(change, 0, 2);
    grid->addWidget(NamedLabel("MagnetsLabel", "Magnets:", constants), 1, 0);
    grid->addWidget(magnetUpDown_, 1, 1);
    grid->addWidget(NamedLabel("SamplingVariableLabel", "Sampling variable:", constants), 2, 0);
    grid->addWidget(samplingLabel_, 2, 1);

    auto* options = Named(new QGroupBox("Options", page), "ZorqOptionsGroupBox");
    printGraphsCheckBox_ = Named(new QCheckBox("Print graphs in reports", options), "PrintGraphsCheckBox");
    oldSchoolCheckBox_ = Named(new QCheckBox("Old style analyse of old tests", options), "OldSchoolCheckBox");
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(printGraphsCheckBox_);
    optionsLayout->addWidget(oldSchoolCheckBox_);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(constants);
    layout->addWidget(options);
    layout->addStretch();
    return page;
}

void TSettingsForm::SwallowEnter(QWidget* control) {
    control->installEventFilter(this);
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(this);
}

bool TSettingsForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TSettingsForm::TranslateForm() {
    setWindowTitle(QString::fromStdString(TextCtrl::Instance().GetText("SettingsForm", "Caption")));
    static const QSet<QString> kDesignOnly = {"F1Label", "F2Label", "F3Label", "Label9", "Label10", "SamplingLabel"};
    for (QWidget* control : findChildren<QWidget*>()) {
        const QString name = control->objectName();
        if (name.isEmpty() || kDesignOnly.contains(name)) continue;
        const bool translatable = qobject_cast<QLabel*>(control) || qobject_cast<QAbstractButton*>(control) ||
                                  qobject_cast<QGroupBox*>(control) || name.endsWith("TabSheet");
        if (translatable && name != "ChangeInertiaButton") TranslateControl("SettingsForm", control);
    }
    for (int i = 0; i < 2; ++i) unitsButtons_->button(i)->setText(UnitsItem(i));
    reportTypeComboBox_->clear();
    for (int i = 0; i < 2; ++i) reportTypeComboBox_->addItem(ReportTypeItem(i));
    for (int i = 0; i < 3; ++i) flywheelButtons_->button(i)->setText(FlywheelItem(i));
    flywheelButtons_->button(0)->setChecked(true);
}

void TSettingsForm::FillCountryList() {
    QStringList countries;
    for (const std::string& text : DBLMapper::GetInstance().DisplayTexts()) countries << QString::fromStdString(text);
    SortCaseInsensitive(countries);
    countryComboBox_->clear();
    countryComboBox_->addItems(countries);
    const std::string preferred = DBLMapper::GetInstance().GetValue(DBTools::ReadPreferredCountry());
    countryComboBox_->setCurrentIndex(preferred.empty() ? -1 : countries.indexOf(QString::fromStdString(preferred)));
}

void TSettingsForm::FillLanguageList() {
    QStringList files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(LanguageFolder().toStdString(), ec)) {
        const QString name = QString::fromStdString(entry.path().filename().string());
        if (entry.is_regular_file(ec) && name.endsWith(".xml", Qt::CaseInsensitive)) files << name;
    }
    SortCaseInsensitive(files);
    languageList_->clear();
    languageList_->addItems(files);
    languageList_->setCurrentIndex(files.indexOf(QString::fromStdString(settings_.Language)));
}

void TSettingsForm::FillPortList() {
    comPortComboBox_->clear();
    for (int port = 1; port <= kPortCount; ++port) comPortComboBox_->addItem(QString("COM%1").arg(port));
}

void TSettingsForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TSettingsForm::FormShow() {
    userEdit_->setText(QString::fromStdString(settings_.GetUserName()));
    phoneEdit_->setText(QString::fromStdString(settings_.GetUserPhone()));
    defaultSupervisorNameEdit_->setText(QString::fromStdString(settings_.GetSupervisorName()));
    oldSchoolCheckBox_->setChecked(settings_.OldStyleAnalyze);
    printGraphsCheckBox_->setChecked(settings_.PrintGraphs);

    const int magnets = RunMagnetCount(settings_.SamplingVariable);
    {
        const QSignalBlocker quiet(magnetUpDown_);
        magnetUpDown_->setValue(magnets);
    }
    samplingFraction_ = settings_.SamplingVariable * 0.0001;
    samplingLabel_->setText(QString::fromStdString(Format::Fixed(samplingFraction_, 4)));
    inertiaEdit_->setText(QString::fromStdString(Format::Fixed(FlywheelInertia, 2)));

    reportTypeComboBox_->setCurrentIndex(settings_.GetReportType() < reportTypeComboBox_->count()
                                             ? settings_.GetReportType()
                                             : -1);
    const int port = settings_.GetComPort();
    comPortComboBox_->setCurrentIndex(port >= 1 && port <= comPortComboBox_->count() ? port - 1 : -1);
    ShowMaxHrRanges();
}

void TSettingsForm::ShowMaxHrRanges() {
    std::array<int, 6> a{};
    settings_.GetMaxHrFormulaRanges(a[0], a[1], a[2], a[3], a[4], a[5]);
    for (int k = 0; k < 3; ++k) {
        const MaxHrRangeField field = MaxHrFieldFor(a[2 * static_cast<size_t>(k)], a[2 * static_cast<size_t>(k) + 1]);
        Formula& f = formulas_[static_cast<size_t>(k)];
        f.check->setChecked(field.ticked);
        f.low->setText(QString::fromStdString(field.low));
        f.high->setText(QString::fromStdString(field.high));
        ShowFormula(k, field.ticked);
    }
}

void TSettingsForm::ShowFormula(int formula, bool shown) {
    const Formula& f = formulas_[static_cast<size_t>(formula)];
    for (QWidget* w : {static_cast<QWidget*>(f.low), static_cast<QWidget*>(f.dash), static_cast<QWidget*>(f.high)})
        w->setVisible(shown);
}

void TSettingsForm::FormulaCheckBoxClick(int formula) {
    ShowFormula(formula, formulas_[static_cast<size_t>(formula)].check->isChecked());
}

void TSettingsForm::LanguageListChange(int index) {
    if (index < 0) return;
    const std::string file = languageList_->itemText(index).toStdString();
    settings_.SetLanguage(file);
    const std::string problem = LoadLanguage(LanguageFolder().toStdString(), file);
    if (!problem.empty()) UserPrompts::Instance().ShowMessage(problem);
}

void TSettingsForm::AdvancedSerialSearch() {
    WindowContext context;
    context.owner = this;
    if (windows_.Run(AppWindow::PortSearch, context) != QDialog::Accepted) return;
    FillPortList();
    const int port = context.portNumber;
    comPortComboBox_->setCurrentIndex(port >= 1 && port <= comPortComboBox_->count() ? port - 1 : -1);
}

void TSettingsForm::SearchSerialButtonClick() {
    const std::string caption = TextCtrl::Instance().GetText("SettingsForm", "_SearchComplete");
    std::string text;
    for (const SerialPortInfo& port : PortRegistry::Instance().List()) text += port.name + " ";
    text = text.empty() ? TextCtrl::Instance().GetText("SettingsForm", "_NoConnection")
                        : TextCtrl::Instance().GetText("SettingsForm", "_SearchSuggestion") + text;
    UserPrompts::Instance().ShowMessage(text, caption);
}

void TSettingsForm::ChangeInertiaButtonClick() {
    if (!UserPrompts::Instance().AskOkCancel(TextCtrl::Instance().GetText("SettingsForm", "_InertiaWarning"),
                                             UiServices::kApplicationTitle))
        return;
    WindowContext context;
    windows_.Run(AppWindow::Inertia, context);
    inertiaEdit_->setText(QString::fromStdString(Format::Fixed(FlywheelInertia, 2)));
}

void TSettingsForm::MagnetUpDownClick() {
    samplingFraction_ = kOneMagnetSampling / magnetUpDown_->value();
    samplingLabel_->setText(QString::fromStdString(Format::Fixed(samplingFraction_, 4)));
}

void TSettingsForm::OkBitBtnClick() {
    const int country = countryComboBox_->currentIndex();
    DBTools::SetPreferredCountry(
        DBLMapper::GetInstance().GetKey(country < 0 ? std::string() : countryComboBox_->itemText(country).toStdString()));
    DBTools::SetSIPreferred(unitsButtons_->checkedId() == 0);
    settings_.SetUserName(userEdit_->text().toStdString());
    settings_.SetUserPhone(phoneEdit_->text().toStdString());
    settings_.SamplingVariable = static_cast<int>((samplingFraction_ + 0.00005) * 10000);
    settings_.OldStyleAnalyze = oldSchoolCheckBox_->isChecked();
    settings_.PrintGraphs = printGraphsCheckBox_->isChecked();
    settings_.SetComPort(comPortComboBox_->currentIndex() + 1);
    settings_.ReportType = reportTypeComboBox_->currentIndex();
    settings_.SupervisorName = defaultSupervisorNameEdit_->text().toStdString();
    if (const int item = flywheelButtons_->checkedId(); item >= 0) settings_.SetFlywheelMax(kFlywheelKp[item]);
    if (!CheckMaxHrRanges()) return;
    settings_.Save();
    accept();
}

bool TSettingsForm::CheckMaxHrRanges() {
    std::array<MaxHrRangeField, 3> fields;
    for (size_t k = 0; k < 3; ++k)
        fields[k] = {formulas_[k].check->isChecked(), formulas_[k].low->text().toStdString(),
                     formulas_[k].high->text().toStdString()};
    const MaxHrRangeCheck check = CheckMaxHrRangeFields(fields);
    const TextCtrl& texts = TextCtrl::Instance();
    std::string failure;
    switch (check.result) {
        case MaxHrRangeCheck::NothingTicked: return true;
        case MaxHrRangeCheck::Ok: {
            const auto& a = check.ages;
            settings_.SetMaxHrFormulaRanges(a[0], a[1], a[2], a[3], a[4], a[5]);
            return true;
        }
        case MaxHrRangeCheck::UseH: failure = texts.GetText("SettingsForm", "_UseH"); break;
        case MaxHrRangeCheck::AgeNotNumber: failure = texts.GetText("SettingsForm", "_AgeNotNumber"); break;
        case MaxHrRangeCheck::Overlap: failure = texts.GetText("SettingsForm", "_HrOverlap"); break;
        case MaxHrRangeCheck::NotAll: failure = texts.GetText("SettingsForm", "_HrNotAll"); break;
    }
    UserPrompts::Instance().ShowMessage(failure);
    return false;
}

void TSettingsForm::ShowFirstStart() { firstStartLabel_->setVisible(true); }

int RunSettings(WindowContext& context, const WindowRunner& windows) {
    TSettingsForm form(context.owner, windows);
    if (context.firstStart) form.ShowFirstStart();
    return RunModal(form);
}
