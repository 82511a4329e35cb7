#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include "BrowserWindowFixture.h"
#include "base/TextFormat.h"
#include "support/OtherProgramsLock.h"
#include "support/RecordingPrompts.h"

namespace {

class BrowserQuickStart : public BrowserWindowFixture {
protected:
    static std::string T(const char* key) { return TextCtrl::Instance().GetText("MainBrowserForm", key); }
    // Shows the panel anew, as Home does after the user left it; the tree holds every person added.
    void ShowAgain() {
        browser->RebuildDatabaseTree(-1, -1);
        browser->HideQuickStart();
        browser->ShowQuickStart();
    }
    QLineEdit* QuickSearch() { return browser->findChild<QLineEdit*>("QuickSearchEdit"); }
    void Enter(const QString& text) {
        QuickSearch()->setText(text);
        browser->QuickSearchEditKeyUp(Qt::Key_Return);
    }
    QTreeWidget* RecentList(const char* name) { return browser->findChild<QTreeWidget*>(name); }
    std::vector<std::string> RecentTexts(const char* name) {
        std::vector<std::string> texts;
        QTreeWidget* list = RecentList(name);
        for (int i = 0; i < list->topLevelItemCount(); ++i) texts.push_back(list->topLevelItem(i)->text(0).toStdString());
        return texts;
    }
    void ClickRecent(const char* name, int row) {
        QTreeWidget* list = RecentList(name);
        list->setCurrentItem(list->topLevelItem(row));
        Q_EMIT list->itemClicked(list->topLevelItem(row), 0);
    }
    bool InstructionsShown() { return !browser->findChild<QWidget*>("InstructionsPanel")->isHidden(); }
    bool LogoShown() { return !browser->findChild<QWidget*>("MainLogo")->isHidden(); }
};

TEST_F(BrowserQuickStart, InstructionsUntilThreeAerobicTestsAreStored) {
    AddAstrand(anna, 9);
    AddAstrand(karl, 10);
    for (int i = 0; i < 3; ++i) {
        CIxoTesvalZorqTest anaerobic(anna);
        ASSERT_NE(GetDataManager()->AddZorqTest(&anaerobic), nullptr);
    }
    ShowAgain();
    EXPECT_TRUE(InstructionsShown());
    EXPECT_FALSE(LogoShown());
    AddAstrand(karl, 11);
    ShowAgain();
    EXPECT_FALSE(InstructionsShown());
    EXPECT_TRUE(LogoShown());
    EXPECT_TRUE(browser->QuickStartShown());
}

TEST_F(BrowserQuickStart, HomeWhileThePanelIsShownRefreshesNothing) {
    ShowAgain();
    const std::vector<std::string> before = RecentTexts("PreviousPersonActionsTree");
    ASSERT_TRUE(GetDataManager()->AddLastUsedPerson(*karl));
    Activate("HomeToolButton");
    EXPECT_EQ(RecentTexts("PreviousPersonActionsTree"), before);
    ShowAgain();
    EXPECT_EQ(RecentTexts("PreviousPersonActionsTree").front(), FormatText(T("_ActionPerformed"), {"Karl", "Berg"}));
}

TEST_F(BrowserQuickStart, LeavingThePanelShowsTheDatabasesCountsOfThatMoment) {
    // Stored after the start, while the panel covered the counts.
    AddAstrand(anna, 9);
    AddAstrand(karl, 10);
    const auto count = [&](const char* label) {
        return browser->findChild<QLabel*>(label)->text().toStdString();
    };
    QuickSearch()->setText("an");
    browser->findChild<QPushButton*>("SearchSpeedButton")->click();
    ASSERT_FALSE(browser->QuickStartShown());
    EXPECT_EQ(count("GroupCountLabel"), "1");
    EXPECT_EQ(count("PersonCountLabel"), "2");
    EXPECT_EQ(count("AstrandTestsLabel"), "2");
    EXPECT_EQ(count("WHOTestsLabel"), "0");
    EXPECT_EQ(count("TestCountLabel"), "2");

    // Counted once: a test stored now shows when the database is chosen again.
    AddAstrand(anna, 11);
    EXPECT_EQ(count("TestCountLabel"), "2");
    Tree().setCurrentItem(GroupNode(runners->ID));
    Tree().setCurrentItem(Tree().RootNode());
    EXPECT_EQ(count("TestCountLabel"), "3");
}

class BrowserQuickStartUnderALock : public BrowserQuickStart {
protected:
    // The program started anew over the file as it is: its quick start covers counts nothing has read.
    void StartAgain() {
        form.reset();
        form = std::make_unique<TTesvalMainForm>(TTesvalMainForm::Services{ui, windows, shell, ergometers});
        ASSERT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);
        browser = dynamic_cast<TMainBrowserForm*>(form->Browser());
        ASSERT_NE(browser, nullptr);
    }

    RecordingPrompts prompts;  // the database's boxes
};

// Another program holds the file past the wait when the user leaves the quick
// start of a fresh start for a group: behind the box of the group's read, and
// in the panels after it, no count that was not read shows as 0.
TEST_F(BrowserQuickStartUnderALock, LeavingItShowsADashForEveryCountNotRead) {
    AddAstrand(anna, 9);
    const int runnersId = runners->ID;
    StartAgain();
    form->show();
    QApplication::processEvents();  // lays the window out
    ASSERT_TRUE(browser->QuickStartShown());
    QTreeWidgetItem* group = GroupNode(runnersId);
    ASSERT_NE(group, nullptr);
    QWidget* window = Tree().window();
    const QPoint middle = Tree().viewport()->mapTo(window, Tree().visualItemRect(group).center());
    // The count labels of the panel shown, with their texts.
    const auto shownCounts = [&] {
        const std::pair<const char*, std::vector<const char*>> panels[] = {
            {"DatabasePanel",
             {"GroupCountLabel", "PersonCountLabel", "TestCountLabel", "AstrandTestsLabel", "WHOTestsLabel",
              "YMCATestsLabel", "CustomTestsLabel", "ManualTestsLabel", "PWCTestsLabel", "RampTestsLabel",
              "ZorqTestsLabel"}},
            {"GroupPanel",
             {"GPersonsCountLabel", "GTestsCountLabel", "GAstrandTestsLabel", "GWHOTestsLabel", "GYMCATestsLabel",
              "GCustomTestsLabel", "GManualTestsLabel", "GPWCTestsLabel", "GRampTestsLabel", "GZorqTestsLabel"}},
        };
        std::vector<std::string> shown;
        for (const auto& [panel, labels] : panels) {
            if (!browser->findChild<QWidget*>(panel)->isVisibleTo(browser)) continue;
            for (const char* label : labels)
                shown.push_back(std::string(label) + " " + browser->findChild<QLabel*>(label)->text().toStdString());
        }
        return shown;
    };
    std::vector<std::string> behindTheBox;
    prompts.onShown = [&](const std::string&) {
        if (behindTheBox.empty()) behindTheBox = shownCounts();
    };
    {
        OtherProgramsLock other(GetDataManager()->GetDatabase(), DatabaseFile());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, middle);
        prompts.onShown = nullptr;
    }
    ASSERT_FALSE(browser->QuickStartShown());
    ASSERT_EQ(prompts.Count(), 1u);
    const auto expectNoFalseZero = [](const std::vector<std::string>& counts, const char* when) {
        EXPECT_FALSE(counts.empty()) << when;
        for (const std::string& count : counts) {
            EXPECT_NE(count.substr(count.rfind(' ') + 1), "0") << when << ": " << count;
        }
    };
    expectNoFalseZero(behindTheBox, "behind the box");
    expectNoFalseZero(shownCounts(), "after it");
    EXPECT_EQ(browser->findChild<QLabel*>("GAstrandTestsLabel")->text().toStdString(), kUnreadCountText);
    EXPECT_EQ(browser->findChild<QLabel*>("GPersonsCountLabel")->text().toStdString(), "2");
}

// A recent test clicked while another program holds the file past the wait:
// its samples are not read, so its analysis does not open, and the click says
// why once, whether its own read waited or an earlier view's did.
TEST_F(BrowserQuickStartUnderALock, ARecentTestWhoseSamplesTheLockKeptBackOpensNoAnalysis) {
    CIxoRamp ramp(anna);
    ramp.SetData({TestParams::TestData{}});
    ASSERT_TRUE(GetDataManager()->AddRampTest(&ramp, true));
    ASSERT_TRUE(GetDataManager()->AddLastUsedTest(*GetDataManager()->FindTest(TestKind::Incremental, anna->ID, ramp.ID),
                                                  TestKind::Incremental));
    const int annaId = anna->ID;
    StartAgain();
    form->show();
    QApplication::processEvents();  // lays the window out
    ASSERT_TRUE(browser->QuickStartShown());
    QTreeWidget* list = RecentList("PreviousTestActionsTree");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    const auto clickTheTest = [&] {
        QWidget* window = list->window();
        const QPoint at = list->viewport()->mapTo(window, list->visualItemRect(list->topLevelItem(0)).center());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    };
    const std::string readWords = DatabaseInUseForReadingText(DatabaseFile(), "database is locked");
    opened.clear();
    {
        OtherProgramsLock other(GetDataManager()->GetDatabase(), DatabaseFile());
        clickTheTest();
        EXPECT_EQ(prompts.Texts(), std::vector<std::string>{readWords}) << "its own read gave up";
        clickTheTest();
        EXPECT_EQ(prompts.Texts(), std::vector<std::string>(2, readWords)) << "after an earlier give-up";
    }
    EXPECT_TRUE(opened.empty());
    clickTheTest();
    ASSERT_EQ(OpenedKinds(), std::vector<AppWindow>{AppWindow::IncrementalAnalysis});
    EXPECT_EQ(opened[0].context.test.testId, ramp.ID);
    EXPECT_EQ(GetDataManager()->FindTest(TestKind::Incremental, annaId, ramp.ID)->Data.size(), 1u);
    EXPECT_EQ(prompts.Count(), 2u);
}

TEST_F(BrowserQuickStart, ThePanelCompletesEveryPersonsName) {
    const QStringList everyone{"Anna Svensson (Runners)", "Karl Berg (Runners)"};
    auto* model = static_cast<QStringListModel*>(QuickSearch()->completer()->model());
    // The list is filled by the first key typed, before the completer sees it.
    ShowAgain();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, "K");
    QApplication::sendEvent(QuickSearch(), &key);
    EXPECT_EQ(model->stringList(), everyone);
    EXPECT_EQ(QuickSearch()->completer()->completionCount(), 1);
    EXPECT_EQ(QuickSearch()->completer()->caseSensitivity(), Qt::CaseInsensitive);
    // Or by the edit's first paint, a turn of the event loop later.
    ShowAgain();
    QPaintEvent paint(QuickSearch()->rect());
    QApplication::sendEvent(QuickSearch(), &paint);
    QApplication::processEvents();
    EXPECT_EQ(model->stringList(), everyone);
    // A person added while the list waits is in it.
    ShowAgain();
    AddPerson("Ahl", "anders", "M");
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(QuickSearch(), &focus);
    EXPECT_EQ(model->stringList(), (QStringList{"anders Ahl (Runners)", "Anna Svensson (Runners)", "Karl Berg (Runners)"}));
}

TEST_F(BrowserQuickStart, TwoLettersAndEnterSelectTheFirstMatchingPersonInTheTree) {
    CIxoPerson* anders = AddPerson("Ahl", "anders", "M");
    ShowAgain();
    Enter("AN");  // "anders Ahl (Runners)" sorts before "Anna Svensson (Runners)"
    EXPECT_FALSE(browser->QuickStartShown());
    ASSERT_NE(form->SelectedPerson(), nullptr);
    EXPECT_EQ(form->SelectedPerson()->ID, anders->ID);
    EXPECT_EQ(browser->Kind(), ContentsKind::Person);

    ShowAgain();
    const CIxoPerson* selected = form->SelectedPerson();
    Enter("k");  // one letter does nothing
    EXPECT_TRUE(browser->QuickStartShown());
    EXPECT_EQ(form->SelectedPerson(), selected);
    Enter("berg");  // a last name alone finds nobody
    EXPECT_TRUE(browser->QuickStartShown());
    EXPECT_EQ(form->SelectedPerson(), selected);
}

TEST_F(BrowserQuickStart, AQuestionMarkListsEveryPersonWhoseNameBeginsSo) {
    AddPerson("Ek", "Andreas", "M");
    ShowAgain();
    Enter("? an");
    EXPECT_FALSE(browser->QuickStartShown());
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"Svensson Anna", "Ek Andreas"}));
}

TEST_F(BrowserQuickStart, TheSearchButtonWithTwoCharactersOnlyHidesThePanel) {
    ShowAgain();
    browser->RebuildDatabaseTree(runners->ID, -1);
    const std::vector<std::string> shown = ListTexts();
    browser->HideQuickStart();
    browser->ShowQuickStart();
    QuickSearch()->setText("an");
    browser->findChild<QPushButton*>("SearchSpeedButton")->click();
    EXPECT_FALSE(browser->QuickStartShown());
    EXPECT_EQ(ListTexts(), shown);

    browser->ShowQuickStart();
    browser->findChild<QLineEdit*>("SearchEdit")->setText("k");
    browser->findChild<QPushButton*>("SearchButton")->click();
    EXPECT_FALSE(browser->QuickStartShown());
    EXPECT_EQ(ListTexts(), std::vector<std::string>{"Berg Karl"});
}

TEST_F(BrowserQuickStart, ARecentIncrementalComparisonReopensIt) {
    ASSERT_TRUE(GetDataManager()->AddLastUsedComparison({anna->ID, 0}, 5));
    ShowAgain();
    ASSERT_EQ(RecentTexts("PreviousTestActionsTree"),
              std::vector<std::string>{T("_ComparedPerson") + "Anna Svensson - " + T("_Incremental")});
    opened.clear();
    ClickRecent("PreviousTestActionsTree", 0);
    ASSERT_EQ(OpenedKinds(), std::vector<AppWindow>{AppWindow::PersonComparison});
    EXPECT_EQ(opened[0].context.compareType, 5);
    EXPECT_EQ(opened[0].context.test.personId, anna->ID);
}

TEST_F(BrowserQuickStart, ARecentTestReopensItsAnalysisWithItsSamples) {
    CIxoRamp ramp(anna);
    ramp.SetData({TestParams::TestData{}});
    ASSERT_TRUE(GetDataManager()->AddRampTest(&ramp, true));
    CIxoBaseTest* cached = GetDataManager()->FindTest(TestKind::Incremental, anna->ID, ramp.ID);
    ASSERT_TRUE(GetDataManager()->AddLastUsedTest(*cached, TestKind::Incremental));
    ShowAgain();
    ASSERT_TRUE(cached->Data.empty());
    opened.clear();
    ClickRecent("PreviousTestActionsTree", 0);
    ASSERT_EQ(OpenedKinds(), std::vector<AppWindow>{AppWindow::IncrementalAnalysis});
    EXPECT_EQ(opened[0].context.test.testId, ramp.ID);
    EXPECT_EQ(cached->Data.size(), 1u);
}

TEST_F(BrowserQuickStart, ARecentPersonIsSelectedInTheTree) {
    ASSERT_TRUE(GetDataManager()->AddLastUsedPerson(*karl));
    ShowAgain();
    ASSERT_EQ(RecentTexts("PreviousPersonActionsTree").front(), FormatText(T("_ActionPerformed"), {"Karl", "Berg"}));
    ClickRecent("PreviousPersonActionsTree", 0);
    ASSERT_NE(form->SelectedPerson(), nullptr);
    EXPECT_EQ(form->SelectedPerson()->ID, karl->ID);
}

TEST_F(BrowserQuickStart, AnAnaerobicTestWithOneBoutOpensTheSingleBoutWindowOnlyInTheOldStyle) {
    CIxoTesvalZorqTest zorq(anna);
    zorq.FlyWheelLog = {1, 2, 3};
    CIxoTesvalZorqBout bout;
    bout.FlyWheelLog = {1, 2};
    zorq.AddBout(bout);
    CIxoTesvalZorqTest* cached = GetDataManager()->AddZorqTest(&zorq);
    ASSERT_NE(cached, nullptr);
    ASSERT_TRUE(GetDataManager()->AddLastUsedTest(*cached, TestKind::Anaerobic));
    ShowAgain();
    struct Case {
        bool oldStyle;
        bool withLog;
        AppWindow window;
    };
    for (const Case& c : {Case{true, true, AppWindow::AnaerobicWingateAnalysis},
                          Case{false, true, AppWindow::AnaerobicBoutAnalysis},
                          Case{true, false, AppWindow::AnaerobicBoutAnalysis}}) {
        Settings::Instance().OldStyleAnalyze = c.oldStyle;
        cached->FlyWheelLog = c.withLog ? std::vector<int32_t>{1, 2, 3} : std::vector<int32_t>{};
        cached->ClearBouts();
        opened.clear();
        ClickRecent("PreviousTestActionsTree", 0);
        ASSERT_EQ(OpenedKinds(), std::vector<AppWindow>{c.window}) << c.oldStyle << c.withLog;
        EXPECT_EQ(cached->BoutCount(), 1u);
    }
    Settings::Instance().OldStyleAnalyze = false;
}

TEST_F(BrowserQuickStart, TheManualLinkAndTheDatabaseFolderOpenThroughTheShell) {
    shell.answer = ShellOpener::kFileNotFound;
    auto* link = browser->findChild<QLabel*>("StaticText9");
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(link, &click);
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back().text, T("_ManualNotFound"));

    shell.answer = ShellOpener::kStarted;
    shell.opened.clear();
    auto* path = browser->findChild<QLineEdit*>("DatabaseEdit");
    for (const auto& [text, folder] : {std::pair<QString, std::string>{"/data/lab/ixo.s3db", "/data/lab/"},
                                       std::pair<QString, std::string>{"ixo.s3db", ""}}) {
        path->setText(text);
        shell.opened.clear();
        browser->DatabaseEditDblClick();
        EXPECT_EQ(shell.opened, folder.empty() ? std::vector<std::string>{} : std::vector<std::string>{folder});
    }
}

}  // namespace
