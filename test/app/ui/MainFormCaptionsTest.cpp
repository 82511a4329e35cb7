/*
 * Retranslates the main window and checks what it then shows: captions, hints, hidden commands and
 * the button that follows the last test kind. The settings and the texts are process-wide objects,
 * so a case first changes them and then calls TranslateForm to bring the change into the window.
 * The remaining cases cover the welcome window on the first paint, the palette under a dark theme
 * and the state handed to the status panel.
 */
#include <QApplication>
#include <QMenuBar>
#include <QStatusBar>
#include <QLabel>

#include "MainFormFixture.h"

namespace {

class MainFormCaptions : public MainFormFixture {};

}  // namespace

TEST_F(MainFormCaptions, AerobicTestsButtonFollowsTheLastTestKind) {
    // Each row holds the stored kind, the caption it gives and the kind stored afterwards. Kinds 2
    // to 7 and 17 keep their value; 9 and -1 name no test of this button, so translating shows
    // Åstrand and also writes 2 back to the settings.
    const struct {
        int lastTestType;
        std::string caption;
        int afterwards;
    } cases[] = {{2, "\xC3\x85strand", 2},
                 {3, "WHO", 3},
                 {4, "YMCA", 4},
                 {5, Text("TesvalMainForm", "_Custom"), 5},
                 {6, Text("TesvalMainForm", "_Manual"), 6},
                 {7, "PWC", 7},
                 {17, Text("TesvalMainForm", "_Incremental"), 17},
                 {9, "\xC3\x85strand", 2},
                 {-1, "\xC3\x85strand", 2}};
    for (const auto& c : cases) {
        Settings::Instance().LastTestType = c.lastTestType;
        form->TranslateForm();
        EXPECT_EQ(Button("AerobicTestsToolButton")->text().toStdString(), c.caption) << c.lastTestType;
        EXPECT_EQ(Settings::Instance().LastTestType, c.afterwards);
    }
}

// Multi starts hidden and is shown by translating, while the two buttons and two submenus below
// must stay hidden afterwards. A submenu's visibility is read from its menuAction, the entry that
// stands in the parent menu.
TEST_F(MainFormCaptions, TranslationShowsMultiAndKeepsHiddenCommandsHidden) {
    EXPECT_TRUE(Button("MultiToolButton")->isHidden());
    form->TranslateForm();
    EXPECT_FALSE(Button("MultiToolButton")->isHidden());
    EXPECT_TRUE(Button("MultiToolButton")->isEnabled());
    for (const char* b : {"AnaerobicTestToolButton", "AerobicTestsToolButton"}) EXPECT_TRUE(Button(b)->isHidden()) << b;
    for (const char* m : {"TesvalR40ETestMenu", "TesvalR50ETestMenu"})
        EXPECT_FALSE(Menu(m)->menuAction()->isVisible()) << m;
    EXPECT_EQ(form->windowTitle().toStdString(), Text("TesvalMainForm", "Caption"));
    EXPECT_EQ(form->statusBar()->findChild<QLabel*>("StatusPanel0")->text().toStdString(),
              Text("TesvalMainForm", "_MainStatusBarDatabaseSelection"));
    EXPECT_EQ(Button("AddGroupToolButton")->toolTip().toStdString(), Text("TesvalMainForm", "_AddGroupHint"));
    EXPECT_EQ(Menu("FileMenu")->title().toStdString(), Text("TesvalMainForm", "FileMenu"));
}

TEST_F(MainFormCaptions, MissingKeysEmptyTheCaptionAndMenuItemsButKeepButtonCaptions) {
    TempDir dir;
    // The sparse file has two captions, one key that is present but empty, and nothing for the
    // rest. Its single byte C5 is Å in Latin-1, and the expectations below read it back as C3 85,
    // so loading must also convert the encoding.
    WriteFileBytes(dir.File("Sparse.xml"),
                   "<TesvalTranslation>\n<Control Name=\"TesvalMainForm\">\n"
                   "  <TestAstrandItem>\xC5strand test</TestAstrandItem>\n"
                   "  <AstrandToolButton>\xC5-test</AstrandToolButton>\n"
                   "  <_AddGroupHint></_AddGroupHint>\n"
                   "</Control>\n<Control Name=\"MainBrowserForm\">\n</Control>\n</TesvalTranslation>\n");
    TextCtrl::Instance().Load(dir.File("Sparse.xml"));
    form->TranslateForm();

    EXPECT_EQ(form->windowTitle(), "");
    EXPECT_EQ(Item("TestAstrandItem")->text().toStdString(), "\xC3\x85strand test");
    EXPECT_EQ(Item("TestWhoItem")->text(), "");
    EXPECT_EQ(Menu("TestMenu")->title(), "");
    EXPECT_EQ(Button("AstrandToolButton")->text().toStdString(), "\xC3\x85-test");
    // WHOToolButton has no key in the file and keeps the caption it had, whereas TestWhoItem,
    // equally without a key, becomes empty.
    EXPECT_EQ(Button("WHOToolButton")->text(), "WHO");
    EXPECT_EQ(Button("AddGroupToolButton")->toolTip(), "");
    EXPECT_EQ(Item("AerobicCustomMenuItem")->text(), "");
    // The model submenus keep their own captions.
    EXPECT_EQ(Menu("TesvalR60ETestMenu")->title(), "Tesval R30E/R60E");
    EXPECT_EQ(Item("TesvalR20AstrandMenuItem")->text().toStdString(), "\xC3\x85strand");
}

TEST_F(MainFormCaptions, TheWelcomeWindowOpensOnceOnTheFirstPaintWhenSwitchedOn) {
    Settings::Instance().WelcomingScreen = true;
    form->FormPaint();
    form->FormPaint();
    EXPECT_EQ(OpenedKinds(), std::vector<AppWindow>{AppWindow::Welcome});
    EXPECT_EQ(opened.front().owner, form.get()) << "without an owner it opens behind the maximised window";

    opened.clear();
    Settings::Instance().WelcomingScreen = false;
    // A second window is needed here: the first has already had its first paint, so its silence
    // would prove nothing about the switched-off setting.
    TTesvalMainForm quiet({ui, windows, shell, ergometers});
    quiet.FormPaint();
    EXPECT_TRUE(opened.empty());
}

TEST_F(MainFormCaptions, UnderADarkThemeTheWindowKeepsDarkTextsOnItsLightColours) {
    const QPalette before = QApplication::palette();
    // The application palette is shared by the whole process, so it is dark only while the window
    // is built and is put back before anything else creates widgets.
    QApplication::setPalette(QPalette(QColor(40, 40, 40)));  // light texts on dark colours
    TTesvalMainForm dark({ui, windows, shell, ergometers});
    QApplication::setPalette(before);

    for (QWidget* w : {static_cast<QWidget*>(&dark), static_cast<QWidget*>(dark.menuBar()),
                       static_cast<QWidget*>(dark.statusBar())}) {
        SCOPED_TRACE(w->metaObject()->className());
        const QPalette p = w->palette();
        EXPECT_EQ(p.color(QPalette::Window), QColor(Qt::white));
        // Lightness runs from 0 to 255: below 100 counts as dark text, above 180 as a light
        // background.
        EXPECT_LT(p.color(QPalette::WindowText).lightness(), 100);
        EXPECT_LT(p.color(QPalette::ButtonText).lightness(), 100);
        EXPECT_GT(p.color(QPalette::Button).lightness(), 180);  // the status panel draws black on it
    }
}

TEST_F(MainFormCaptions, StatusPanelShowsTheSelectionAndTheErgometer) {
    SelectNewPerson("F");
    form->SetSelectedGroupText("Runners");
    form->SetSelectedPersonText("Svensson Anna");
    SelectionPanelState state = form->StatusPanelState();
    EXPECT_EQ(state.groupText, "Runners");
    EXPECT_EQ(state.personText, "Svensson Anna");
    EXPECT_TRUE(state.personSelected);
    EXPECT_EQ(state.sex, "F");
    EXPECT_FALSE(state.online);

    // Clearing the selection with two null pointers must reach the panel's state as well, not only
    // the form.
    form->SetSelection(nullptr, nullptr);
    EXPECT_FALSE(form->StatusPanelState().personSelected);
}
