#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "app/ui/SettingsForm.h"
#include "app/ui/WindowFactory.h"
#include "data/DBTools.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"
#include "support/ui/WidgetShots.h"

namespace {

std::string Text(const char* key) { return TextCtrl::Instance().GetText("SettingsForm", key); }  // language-keys: exempt (by name)

class SettingsFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(programDir_.File("Languages"));
        const std::string english = SourceDir() + "/resources/Languages/English.xml";
        std::filesystem::copy_file(english, programDir_.File("Languages/English.xml"));
        std::string other = ReadFileBytes(english);
        other.replace(other.find("<Caption>Settings</Caption>"), 27, "<Caption>Einstellungen</Caption>");
        WriteFileBytes(programDir_.File("Languages/Deutsch.XML"), other);
        std::filesystem::create_directories(programDir_.File("Languages/Folder.xml"));
        WriteFileBytes(programDir_.File("Languages/notes.txt"), "");
        ResetSettings();
        ASSERT_TRUE(TextCtrl::Instance().Load(programDir_.File("Languages/English.xml")));
    }
    void TearDown() override {
        ResetSettings();
        DBTools::SIPreferred();
        TextCtrl::Instance().Load(programDir_.File("Languages/English.xml"));
    }
    void ResetSettings() {
        std::filesystem::create_directories(settingsDir());
        WriteFileBytes(SettingsFile(), "");
        Settings::Instance().Load();
    }
    std::string settingsDir() const { return root_.path() + "/Tesval Test Software"; }
    std::string SettingsFile() const { return settingsDir() + "/Settings.ini"; }

    // Builds the dialog and runs its show step, as exec() would.
    std::unique_ptr<TSettingsForm> Open() {
        auto form = std::make_unique<TSettingsForm>(nullptr, windows_);
        form->FormShow();
        return form;
    }
    template <class W>
    static W* Child(TSettingsForm& form, const char* name) {
        W* child = form.findChild<W*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static void SetFormula(TSettingsForm& form, int k, bool ticked, const char* low = "", const char* high = "") {
        const std::string n = std::to_string(k + 1);
        Child<QCheckBox>(form, ("Formula" + n + "CheckBox").c_str())->setChecked(ticked);
        form.FormulaCheckBoxClick(k);
        Child<QLineEdit>(form, ("F" + n + "LEdit").c_str())->setText(low);
        Child<QLineEdit>(form, ("F" + n + "HEdit").c_str())->setText(high);
    }
    static std::array<int, 6> Ranges() {
        std::array<int, 6> a{};
        Settings::Instance().GetMaxHrFormulaRanges(a[0], a[1], a[2], a[3], a[4], a[5]);
        return a;
    }
    static QRadioButton* Radio(TSettingsForm& form, const char* group, int index) {
        return Child<QGroupBox>(form, group)->findChildren<QRadioButton*>().at(index);
    }

    TempDir programDir_;
    TempDir root_;
    ScopedEnv programFolder_{"TESVAL_PROGRAM_DIR", programDir_.path()};
    ScopedEnv settingsRoot_{"TESVAL_SETTINGS_ROOT", root_.path() + "/"};
    RecordingPrompts prompts_;
    WindowFactory windows_;
};

TEST_F(SettingsFormTest, StoredRangesAreShownAndOkStoresThemBack) {
    Settings::Instance().SetMaxHrFormulaRanges(0, 999, 0, 0, 0, 0);
    auto form = Open();
    EXPECT_TRUE(Child<QCheckBox>(*form, "Formula1CheckBox")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(*form, "F1LEdit")->text(), "0");
    EXPECT_EQ(Child<QLineEdit>(*form, "F1HEdit")->text(), "H");
    EXPECT_FALSE(Child<QCheckBox>(*form, "Formula2CheckBox")->isChecked());
    EXPECT_TRUE(Child<QLineEdit>(*form, "F2LEdit")->isHidden());
    EXPECT_EQ(Child<QLineEdit>(*form, "F3HEdit")->text(), "");
    form->OkBitBtnClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(Ranges(), (std::array<int, 6>{0, 999, -1, -1, -1, -1}));
}

TEST_F(SettingsFormTest, RangeCheckTable) {
    struct Field {
        bool ticked;
        const char* low;
        const char* high;
    };
    struct Case {
        const char* name;
        std::array<Field, 3> fields;
        const char* message;            // nullptr: accepted
        std::array<int, 6> stored;      // what Settings holds afterwards
    };
    const std::array<int, 6> before{5, 999, -1, -1, -1, -1};
    const Field off{false, "", ""};
    const std::vector<Case> cases = {
        {"split at 40", {{{true, "0", "39"}, {true, "40", "H"}, off}}, nullptr, {0, 39, 40, 999, -1, -1}},
        {"overlap", {{{true, "0", "40"}, {true, "40", "H"}, off}}, "_HrOverlap", before},
        {"gap", {{{true, "0", "38"}, {true, "40", "H"}, off}}, "_HrNotAll", before},
        {"not from 0", {{{true, "1", "H"}, off, off}}, "_HrNotAll", before},
        {"third alone", {{off, off, {true, "0", "H"}}}, nullptr, {-1, -1, -1, -1, 0, 999}},
        {"nothing ticked", {{off, off, off}}, nullptr, before},
        {"reversed range ignored", {{{true, "50", "40"}, {true, "0", "H"}, off}}, nullptr, {-1, 40, 0, 999, -1, -1}},
        {"no H", {{{true, "0", "39"}, {true, "40", "120"}, off}}, "_UseH", before},
        {"not a number", {{{true, "0", "4x"}, {true, "40", "H"}, off}}, "_AgeNotNumber", before},
        {"H as lowest age", {{{true, "H", "H"}, off, off}}, "_AgeNotNumber", before},
    };
    for (const Case& c : cases) {
        ResetSettings();
        Settings::Instance().SetMaxHrFormulaRanges(before[0], before[1], before[2], before[3], before[4], before[5]);
        Settings::Instance().Save();
        const std::string savedBefore = ReadFileBytes(SettingsFile());
        prompts_.Clear();
        auto form = Open();
        for (int k = 0; k < 3; ++k)
            SetFormula(*form, k, c.fields[static_cast<size_t>(k)].ticked, c.fields[static_cast<size_t>(k)].low,
                       c.fields[static_cast<size_t>(k)].high);
        form->OkBitBtnClick();
        EXPECT_EQ(Ranges(), c.stored) << c.name;
        if (c.message) {
            EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{Text(c.message)}) << c.name;
            EXPECT_NE(form->result(), QDialog::Accepted) << c.name;
            EXPECT_EQ(ReadFileBytes(SettingsFile()), savedBefore) << c.name;
        } else {
            EXPECT_EQ(prompts_.Count(), 0u) << c.name;
            EXPECT_EQ(form->result(), QDialog::Accepted) << c.name;
        }
    }
}

TEST_F(SettingsFormTest, PortSelectionFollowsTheStoredNumber) {
    for (const int stored : {0, 256}) {
        Settings::Instance().SetComPort(stored);
        Settings::Instance().ComPort = stored;
        auto form = Open();
        EXPECT_EQ(Child<QComboBox>(*form, "ComPortComboBox")->count(), 255);
        EXPECT_EQ(Child<QComboBox>(*form, "ComPortComboBox")->currentIndex(), -1) << stored;
        form->OkBitBtnClick();
        EXPECT_EQ(Settings::Instance().GetComPort(), 0) << stored;
    }
    Settings::Instance().SetComPort(3);
    auto form = Open();
    EXPECT_EQ(Child<QComboBox>(*form, "ComPortComboBox")->currentText(), "COM3");
    Child<QComboBox>(*form, "ComPortComboBox")->setCurrentIndex(6);
    form->OkBitBtnClick();
    EXPECT_EQ(Settings::Instance().GetComPort(), 7);
}

TEST_F(SettingsFormTest, AdvancedSearchSelectsThePortTheSearchChose) {
    int answer = QDialog::Accepted;
    windows_.Register(AppWindow::PortSearch, [&](WindowContext& context) {
        context.portNumber = 12;
        return answer;
    });
    auto form = Open();
    auto* ports = Child<QComboBox>(*form, "ComPortComboBox");
    form->AdvancedSerialSearch();
    EXPECT_EQ(ports->currentText(), "COM12");
    ports->setCurrentIndex(1);
    answer = QDialog::Rejected;
    form->AdvancedSerialSearch();
    EXPECT_EQ(ports->currentText(), "COM2");
}

TEST_F(SettingsFormTest, HiddenPortListingNamesThePortsOfTheRegistry) {
    auto form = Open();
    {
        ScopedEnv ports("TESVAL_PORTS", "COM5=/dev/null;COM6=/dev/zero");
        form->SearchSerialButtonClick();
    }
    ASSERT_EQ(prompts_.Messages().size(), 1u);
    EXPECT_EQ(prompts_.Messages()[0].text, Text("_SearchSuggestion") + "COM5 COM6 ");
    EXPECT_EQ(prompts_.Messages()[0].caption, Text("_SearchComplete"));
}

TEST_F(SettingsFormTest, HiddenInertiaChangeAsksFirstAndShowsTheNewValue) {
    int inertiaRuns = 0;
    windows_.Register(AppWindow::Inertia, [&](WindowContext&) {
        ++inertiaRuns;
        FlywheelInertia = 1.25f;
        return QDialog::Accepted;
    });
    const float before = FlywheelInertia;
    auto form = Open();
    form->ChangeInertiaButtonClick();  // the warning is answered Cancel
    EXPECT_EQ(inertiaRuns, 0);
    prompts_.ScriptOkCancel({true});
    form->ChangeInertiaButtonClick();
    EXPECT_EQ(inertiaRuns, 1);
    EXPECT_EQ(prompts_.Questions().size(), 2u);
    EXPECT_EQ(prompts_.Questions()[0].text, Text("_InertiaWarning"));
    EXPECT_EQ(Child<QLineEdit>(*form, "InertiaEdit")->text(), "1,25");
    FlywheelInertia = before;
}

TEST_F(SettingsFormTest, FlywheelItemsStoreTheirKiloponds) {
    const int kp[] = {7, 10, 14};
    for (int item = 0; item < 3; ++item) {
        Settings::Instance().SetFlywheelMax(kp[(item + 1) % 3]);
        auto form = Open();
        EXPECT_TRUE(Radio(*form, "FlywheelRadioGroup", (item + 1) % 3)->isChecked());
        Radio(*form, "FlywheelRadioGroup", item)->setChecked(true);
        form->OkBitBtnClick();
        EXPECT_EQ(Settings::Instance().GetFlywheelMax(), kp[item]);
    }
}

TEST_F(SettingsFormTest, SamplingVariableShowsMagnetsAndFractionEvenWhenZero) {
    Settings::Instance().SamplingVariable = 2692;
    {
        auto form = Open();
        EXPECT_EQ(Child<QSpinBox>(*form, "MagnetUpDown")->value(), 1);
        EXPECT_EQ(Child<QLabel>(*form, "SamplingLabel")->text(), "0,2692");
        Child<QSpinBox>(*form, "MagnetUpDown")->setValue(2);
        EXPECT_EQ(Child<QLabel>(*form, "SamplingLabel")->text(), "0,1346");
        form->OkBitBtnClick();
        EXPECT_EQ(Settings::Instance().SamplingVariable, 1346);
    }
    Settings::Instance().SamplingVariable = 449;
    EXPECT_EQ(Child<QSpinBox>(*Open(), "MagnetUpDown")->value(), 6);
    Settings::Instance().SamplingVariable = 0;
    auto form = Open();
    EXPECT_EQ(Child<QSpinBox>(*form, "MagnetUpDown")->value(), 1);
    EXPECT_EQ(Child<QLabel>(*form, "SamplingLabel")->text(), "0,0000");
    form->OkBitBtnClick();
    EXPECT_EQ(Settings::Instance().SamplingVariable, 0);
}

TEST_F(SettingsFormTest, LanguageChangeTakesEffectAtOnceAndCancelSavesNothing) {
    Settings::Instance().Save();
    const std::string saved = ReadFileBytes(SettingsFile());
    auto form = Open();
    auto* languages = Child<QComboBox>(*form, "LanguageList");
    ASSERT_EQ(languages->count(), 2);
    EXPECT_EQ(languages->itemText(0), "Deutsch.XML");
    EXPECT_EQ(languages->currentText(), "English.xml");

    languages->setCurrentIndex(0);
    form->LanguageListChange(0);
    Child<QPushButton>(*form, "CancelBitBtn")->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(Text("Caption"), "Einstellungen");
    EXPECT_EQ(Settings::Instance().Language, "Deutsch.XML");
    EXPECT_EQ(ReadFileBytes(SettingsFile()), saved);
}

TEST_F(SettingsFormTest, EnterInTheEditFieldsLeavesTheDialogOpen) {
    auto form = std::make_unique<TSettingsForm>(nullptr, windows_);
    form->show();
    form->PageControl()->setCurrentIndex(1);
    for (const char* name : {"UserEdit", "PhoneEdit"}) {
        auto* edit = Child<QLineEdit>(*form, name);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_TRUE(form->isVisible()) << name;
    }
    form->PageControl()->setCurrentIndex(0);
    QTest::keyClick(Child<QComboBox>(*form, "ComPortComboBox"), Qt::Key_Enter);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->result(), 0);
    form->hide();
}

TEST_F(SettingsFormTest, OkWritesTheFieldsIntoSettingsIni) {
    auto form = Open();
    Child<QLineEdit>(*form, "UserEdit")->setText("Fitness Lab");
    Child<QLineEdit>(*form, "PhoneEdit")->setText("+00 123");
    Child<QLineEdit>(*form, "DefaultSupervisorNameEdit")->setText("Dr. Test");
    Radio(*form, "UnitsRadioGroup", 1)->setChecked(true);
    Child<QComboBox>(*form, "ReportTypeComboBox")->setCurrentIndex(1);
    form->OkBitBtnClick();
    ASSERT_EQ(form->result(), QDialog::Accepted);

    const std::string saved = ReadFileBytes(SettingsFile());
    EXPECT_NE(saved.find("Fitness Lab"), std::string::npos);
    EXPECT_NE(saved.find("Dr. Test"), std::string::npos);
    Settings::Instance().UserName.clear();
    Settings::Instance().Load();
    EXPECT_EQ(Settings::Instance().GetUserPhone(), "+00 123");
    EXPECT_EQ(Settings::Instance().GetReportType(), 1);
    EXPECT_FALSE(Settings::Instance().GetSIUnits());
}

TEST_F(SettingsFormTest, ScreenshotsShowFourTabs) {
    auto form = Open();
    auto* pages = form->PageControl();
    int visibleTabs = 0;
    for (int i = 0; i < pages->count(); ++i) visibleTabs += pages->isTabVisible(i) ? 1 : 0;
    EXPECT_EQ(visibleTabs, 4);
    for (int page = 0; page < 4; ++page) {
        pages->setCurrentIndex(page);
        const auto shots = widget_shots::ShootAtFontSizes(*form, "settings-page" + std::to_string(page + 1));
        for (const auto& shot : shots) {
            EXPECT_TRUE(shot.clipped.empty()) << "page " << page + 1 << ", " << shot.pointSize << " pt: "
                                              << shot.clipped.front();
            const QRect tabs = pages->geometry();
            int ink = 0;
            for (int y = tabs.top(); y < tabs.bottom(); y += 2)
                for (int x = tabs.left(); x < tabs.right(); x += 2)
                    if (qGray(shot.image.pixel(QPoint(x, y) * shot.image.devicePixelRatio())) < 100) ++ink;
            EXPECT_GT(ink, 20) << "page " << page + 1 << ", " << shot.pointSize << " pt: blank";
        }
    }
    form->hide();
}

}  // namespace
