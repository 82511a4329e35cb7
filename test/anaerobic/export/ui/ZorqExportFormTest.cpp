// The anaerobic export's destination dialog: its items as the language file
// names them, items removed by the caller, OK on the clipboard and on a file
// with the save dialog answered or cancelled, and its screenshots.
#include "anaerobic/export/ui/ZorqExportForm.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "base/Paths.h"
#include "config/TextCtrl.h"
#include "support/LanguageFileWithout.h"
#include "support/TempDir.h"
#include "support/ui/ScriptedFileDialogs.h"
#include "support/ui/WidgetShots.h"

namespace {

// Drives the dialog without showing it: a test sets the item, clicks OK and reads the result. File
// dialogs are answered by a script that also records how they were called.
class ZorqExportFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
    }

    static QStringList ItemTexts(TZorqExportForm& form) {
        QStringList texts;
        // The widgets are found by their object names, so renaming one in the form gives a null
        // pointer here.
        for (auto* item : form.findChild<QGroupBox*>("exportRadioGroup")->findChildren<QRadioButton*>())
            texts << item->text();
        return texts;
    }
    // click() runs the connected code before it returns, so a test can read the dialog's result on
    // the next line.
    static void Ok(TZorqExportForm& form) { form.findChild<QPushButton*>("BitBtn1")->click(); }

    ScriptedFileDialogs dialogs;
};

}  // namespace

TEST_F(ZorqExportFormTest, TheClipboardIsChosenAtOnceWithoutASaveDialog) {
    TZorqExportForm form(nullptr, "Sprints - Eva Lund");
    EXPECT_EQ(form.windowTitle(), "Select Destination");
    EXPECT_EQ(ItemTexts(form), QStringList({"Clipboard", "Compact Excel File", "Extended Excel File",
                                            "Raw Data to Excel File"}));
    EXPECT_EQ(form.ItemIndex(), 0);
    Ok(form);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.ChosenFileName(), "");
    // The clipboard needs no file name, so OK accepts the dialog without asking for one.
    EXPECT_TRUE(dialogs.calls.empty());
}

// OK on a file item opens the save dialog: a name accepts the form, and an empty answer, which
// stands for a cancelled dialog, rejects it. The chosen item is kept either way.
TEST_F(ZorqExportFormTest, AFileItemTakesTheSaveDialogsNameOrEndsCancelled) {
    struct Case {
        bool extendedAllowed;
        int item;
        const char* answer;
        int result;
        int items;
    };
    const Case cases[] = {
        {true, 3, "/tmp/raw.xls", QDialog::Accepted, 4},
        // Without the raw and extended files the compact file is still item 1.
        {false, 1, "/tmp/run.xls", QDialog::Accepted, 2},
        {true, 2, "", QDialog::Rejected, 4},
    };
    for (const Case& c : cases) {
        TZorqExportForm form(nullptr, "Sprints - Eva Lund");
        if (!c.extendedAllowed) {
            // From the back to the front: removing item 2 first would move the raw data item from
            // 3 to 2, and the second call would miss it.
            form.RemoveItem(3);
            form.RemoveItem(2);
        }
        EXPECT_EQ(form.ItemCount(), c.items);
        form.SetItemIndex(c.item);
        // One answer for one click, set again for each case.
        dialogs.answers = {c.answer};
        Ok(form);
        EXPECT_EQ(form.result(), c.result) << c.item;
        EXPECT_EQ(form.ItemIndex(), c.item);
        EXPECT_EQ(form.ChosenFileName(), c.answer);
        // The proposed name, Excel files, and no question before an existing file.
        EXPECT_EQ(dialogs.proposals.back(), "Sprints - Eva Lund");
        EXPECT_EQ(dialogs.calls.back().filter, "Excel files (*.xls)");
        EXPECT_EQ(dialogs.calls.back().defaultSuffix, "xls");
        EXPECT_EQ(dialogs.overwrites.back(), FileDialogs::Overwrite::DontAsk);
    }
    // Shows that the items left are the first two with their texts unchanged, not just that their
    // number is right.
    TZorqExportForm shortened(nullptr, "");
    shortened.RemoveItem(3);
    shortened.RemoveItem(2);
    EXPECT_EQ(ItemTexts(shortened), QStringList({"Clipboard", "Compact Excel File"}));
}

TEST_F(ZorqExportFormTest, ItsCaptionsFitAtLargerFonts) {
    TZorqExportForm form(nullptr, "");
    // Goes through the form at several font sizes; a picture passes when its list of clipped
    // captions is empty. The message with the first clipped caption is only evaluated on a
    // failure, when the list has an entry.
    for (const auto& shot : widget_shots::ShootAtFontSizes(form, "zorq-export"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
}

TEST_F(ZorqExportFormTest, MissingTextsLeaveAnEmptyCaptionAndFourEmptyItemsWithoutACloseBox) {
    TempDir dir;
    // Must exist before the form is made, so that the form finds its texts lacking. It is declared
    // after the folder and so is destroyed before it.
    const ScopedLanguageFileWithout lacking("ZorqExportForm", dir);
    TZorqExportForm form(nullptr, "");
    EXPECT_EQ(form.windowTitle(), "");
    // The four items are there even without texts, so an item index keeps its meaning.
    EXPECT_EQ(ItemTexts(form), QStringList({"", "", "", ""}));
    EXPECT_EQ(form.ItemIndex(), 0);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(form.findChild<QPushButton*>("BitBtn1")->isDefault());
    // With no captions to give the form its width, its own lower limit must still hold.
    const QSize least = form.minimumSizeHint();
    EXPECT_GE(least.width(), 193);
    EXPECT_GE(least.height(), 156);
}
