/*
 * Drives the modal inertia window through its real widgets and checks what each way of closing it
 * does to the process-wide `FlywheelInertia`. The fixture loads the English texts and sets 0.91
 * before each test; a test then sets its own starting value, types digits into the masked field
 * and clicks a button by object name.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "anaerobic/analysis/ui/InertiaForm.h"
#include "base/FormatSettings.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "support/ScopedSettings.h"
#include "support/TempDir.h"
#include "support/ui/WidgetShots.h"

namespace {

class InertiaFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        FlywheelInertia = 0.91f;
    }
    // Types into the emptied field, as the user would over the mask.
    static void Type(TInertiaForm& form, const char* digits) {
        QLineEdit* edit = form.InertiaMaskEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // The caret has to stand at the start of the mask, or the digits would land in later
        // positions.
        edit->home(false);
        QTest::keyClicks(edit, digits);
    }
    static QPushButton* Button(TInertiaForm& form, const char* name) {
        return form.findChild<QPushButton*>(name);
    }

    ScopedSettings keep;
};

}  // namespace

TEST_F(InertiaFormTest, OkTakesTheTypedValueAndAnEmptyFieldGivesTheDefault) {
    const char separator = FormatSettings::Process().DecimalSeparator;
    // The mask supplies the separator, so 125 reads as 1.25.
    const std::pair<const char*, float> cases[] = {{"125", 1.25f}, {"", 0.91f}};
    for (const auto& [digits, inertia] : cases) {
        // 2.0 is neither expected result, so a window that wrote nothing would fail both cases.
        FlywheelInertia = 2.0f;
        TInertiaForm form(nullptr);
        form.show();
        Type(form, digits);
        Button(form, "OKBitBtn")->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(FlywheelInertia, inertia)
            << '"' << digits << "\" shown as " << form.InertiaMaskEdit()->text().toStdString();
    }
    EXPECT_EQ(FormatSettings::Process().DecimalSeparator, separator);
}

TEST_F(InertiaFormTest, OpensWithTheCurrentValueAndCancelKeepsIt) {
    FlywheelInertia = 1.07f;
    TInertiaForm form(nullptr);
    EXPECT_EQ(form.InertiaMaskEdit()->text(), "1.07");
    // The two texts agree only if the mask leaves no blanks to show.
    EXPECT_EQ(form.InertiaMaskEdit()->displayText(), "1.07");
    EXPECT_EQ(form.windowTitle(), "Inertia");
    form.show();
    Type(form, "250");
    Button(form, "CancelBitBtn")->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(FlywheelInertia, 1.07f);
}

TEST_F(InertiaFormTest, Screenshots) {
    TInertiaForm form(nullptr);
    // `front()` is evaluated only when the check fails, so the list then has an entry.
    for (const auto& shot : widget_shots::ShootAtFontSizes(form, "inertia"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
}
