#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include "config/TextCtrl.h"
#include "base/ui/Translate.h"
#include "support/TempDir.h"

namespace {

class TranslateTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes(dir_.File("Test.xml"),
                       "<TesvalTranslation>\n"
                       "<Control Name=\"DemoForm\">\n"
                       "  <OkButton>OK</OkButton>\n"
                       "  <NameLabel>Name:</NameLabel>\n"
                       "  <SaveCheckBox>Save on exit</SaveCheckBox>\n"
                       "  <UnitsRadioGroup>Units</UnitsRadioGroup>\n"
                       "  <PhoneEdit>+46 \xE9</PhoneEdit>\n"
                       "  <ResultsTabSheet>Results</ResultsTabSheet>\n"
                       "  <EmptyLabel></EmptyLabel>\n"
                       "  <FileMenuItem>File</FileMenuItem>\n"
                       "  <ExitMenuItem>Exit</ExitMenuItem>\n"
                       "</Control>\n");
        TextCtrl::Instance().Load(dir_.File("Test.xml"));
    }
    // Other UI tests see the shipped texts.
    void TearDown() override { TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"); }

    template <class W>
    W* Make(QWidget* parent, const char* name, const char* designText) {
        auto* w = new W(parent);
        w->setObjectName(name);
        if constexpr (std::is_same_v<W, QGroupBox>)
            w->setTitle(designText);
        else
            w->setText(designText);
        return w;
    }

    TempDir dir_;
};

}  // namespace

TEST_F(TranslateTest, ControlsTakeTheTextOfTheirName) {
    QWidget form;
    auto* ok = Make<QPushButton>(&form, "OkButton", "design");
    auto* label = Make<QLabel>(&form, "NameLabel", "design");
    auto* check = Make<QCheckBox>(&form, "SaveCheckBox", "design");
    auto* group = Make<QGroupBox>(&form, "UnitsRadioGroup", "design");
    auto* edit = Make<QLineEdit>(&form, "PhoneEdit", "design");
    auto* empty = Make<QLabel>(&form, "EmptyLabel", "kept");
    auto* missing = Make<QLabel>(&form, "MissingLabel", "kept");
    auto* tabs = new QTabWidget(&form);
    auto* page = new QWidget;
    page->setObjectName("ResultsTabSheet");
    tabs->addTab(page, "design");

    for (QWidget* w : std::initializer_list<QWidget*>{ok, label, check, group, edit, empty, missing, page})
        TranslateControl("DemoForm", w);

    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(label->text(), "Name:");
    EXPECT_EQ(check->text(), "Save on exit");
    EXPECT_EQ(group->title(), "Units");
    EXPECT_EQ(edit->text(), QString::fromUtf8("+46 \u00E9"));
    EXPECT_EQ(tabs->tabText(0), "Results");
    EXPECT_EQ(empty->text(), "kept");
    EXPECT_EQ(missing->text(), "kept");
}

TEST_F(TranslateTest, MenuItemsTakeTheirTextEvenWhenMissing) {
    QMenu file;
    file.setObjectName("FileMenuItem");
    QAction* exit = file.addAction("design");
    exit->setObjectName("ExitMenuItem");
    QAction* missing = file.addAction("design");
    missing->setObjectName("MissingMenuItem");

    TranslateMenuItem("DemoForm", &file);
    TranslateMenuItem("DemoForm", exit);
    TranslateMenuItem("DemoForm", missing);
    EXPECT_EQ(file.title(), "File");
    EXPECT_EQ(exit->text(), "Exit");
    EXPECT_EQ(missing->text(), "");
}

TEST_F(TranslateTest, MissingSectionKeepsTheBuiltInCaption) {
    QLabel label("design");
    label.setObjectName("NameLabel");
    TranslateControl("OtherForm", &label);
    EXPECT_EQ(label.text(), "design");
}
