/*
 * Drives the protocol builder dialog through its own click handlers and then compares the edited
 * steps, the grid, the chart and the messages with expected values. The fixture replaces what
 * would wait for a person: scripted handlers fill in the step, mode and generator dialogs,
 * scripted answers meet the yes-or-no questions, and printed reports and opened documents are
 * recorded. A test therefore sets up its answers before the click that needs them. Saving runs
 * against the fixture's real database, which can be switched to refuse writes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>
#include <set>

#include "config/TextCtrl.h"
#include "exercise/frame/ui/RadioGroup.h"
#include "exercise/protocols/ui/AddStepForm.h"
#include "exercise/protocols/ui/CreateIncrementalForm.h"
#include "exercise/protocols/ui/CreateRampForm.h"
#include "exercise/protocols/ui/ProtocolBuilderForm.h"
#include "exercise/protocols/ui/ProtocolModeForm.h"
#include "support/DataManagerFixture.h"
#include "support/ui/MinuteAxisReading.h"
#include "support/ui/RecordingShell.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/WidgetShots.h"

namespace {

using Steps = std::vector<CIxoCustomProtocol::Step>;

// The forms built here call back into shell, dialogs and reports, so a form must not outlive the
// fixture. The tests keep it in a local unique_ptr, which is gone before these members are.
class ProtocolBuilderFormTest : public DataManagerFixture {
protected:
    void SetUp() override {
        DataManagerFixture::SetUp();
        // Expected captions and messages are looked up in the loaded language file through T(), so
        // nothing after a failed load would be a meaningful comparison.
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    }

    std::unique_ptr<TProtocolBuilderForm> Builder(CIxoCustomProtocol* protocol, bool readOnly = false) {
        // A null protocol gives an empty builder with nothing to load or write back. The runner
        // and the report shower go in before the form is handed out, so no click can open a real
        // dialog or preview.
        auto form = std::make_unique<TProtocolBuilderForm>(nullptr, readOnly, protocol, *m, shell);
        form->SetDialogRunner(dialogs.Runner());
        form->SetReportShower([this](const report::Report& r) { reports.push_back(r); });
        return form;
    }
    // The step dialog answers with this step.
    void StepDialogGives(std::uint32_t duration, std::uint32_t level) {
        // Captured by value because the handler runs at a later click, when the arguments are
        // gone. It stays installed, so further clicks get the same step until another call
        // replaces it. 90 seconds are entered as 1 minute and 30 seconds.
        dialogs.On<TAddStepForm>([=](TAddStepForm& step) {
            step.MinEdit()->setValue(static_cast<int>(duration / 60));
            step.SecEdit()->setValue(static_cast<int>(duration % 60));
            // Raised before the level is set, because a spin box clamps to its maximum. 1401 has
            // to get through the dialog for the builder's own limit to be what drops it.
            step.Level().whole->setMaximum(5000);
            step.Level().SetLevel(level);
            step.OkBitBtnClick();
            return step.result();
        });
    }
    static CIxoCustomProtocol TwoSteps() {
        CIxoCustomProtocol p;
        p.Name = "Stairs";
        p.Creator = "Sue";
        p.AdditionalInfo = "Two steps";
        // 90 seconds at 100, then 30 at 150: the starts are 0 and 90 and the end is 120, the
        // figures that the grid and chart expectations below rest on.
        p.Steps = {{90, 100}, {30, 150}};
        return p;
    }
    static QString Cell(TProtocolBuilderForm& form, int row, int column) {
        // The table returns null for a cell that never got an item; it reads as empty text here,
        // so a blank cell and an absent one compare alike.
        const QTableWidgetItem* item = form.ProtocolStringGrid()->item(row, column);
        return item ? item->text() : QString();
    }
    static std::string T(const char* key) { return TextCtrl::Instance().GetText("ProtocolBuilderForm", key); }
    bool Enabled(TProtocolBuilderForm& form, const char* name) { return form.Button(name)->isEnabled(); }

    RecordingShell shell;
    DialogScript dialogs;
    std::vector<report::Report> reports;
};

constexpr const char* kAllButtons[] = {"AddStepSpeedButton", "InsertSpeedButton", "EditSpeedButton",
                                       "RemStepSpeedButton", "ClearSpeedButton",  "IncrementalSpeedButton",
                                       "RampSpeedButton",    "ModeSpeedButton",   "printSpeedButton",
                                       "HelpSpeedButton",    "CutSpeedButton",    "CopySpeedButton",
                                       "PasteSpeedButton",   "SaveBitBtn",        "CancelBitBtn"};

}  // namespace

TEST_F(ProtocolBuilderFormTest, AnEmptyBuilderOffersOnlyWhatNeedsNoStep) {
    auto form = Builder(nullptr);
    const std::set<std::string> disabled = {"InsertSpeedButton", "EditSpeedButton", "RemStepSpeedButton",
                                            "ClearSpeedButton"};
    // Checks both directions: a button outside the set has to be enabled, not merely left
    // unmentioned.
    for (const char* name : kAllButtons) EXPECT_EQ(Enabled(*form, name), !disabled.count(name)) << name;
    EXPECT_EQ(form->ProtocolStringGrid()->rowCount(), 14);
    // The axis ends 10 above the highest accepted level, 1400, when there is no step to fit it to.
    EXPECT_EQ(form->LeftAxis()->max(), 1410);
    EXPECT_EQ(form->PowerLabel()->text().toStdString(), T("_PowerW"));
}

TEST_F(ProtocolBuilderFormTest, TwoStepsShowAsRowsAndStairs) {
    CIxoCustomProtocol protocol = TwoSteps();
    auto form = Builder(&protocol);
    // The first column is the running sum of the durations: 0, 90 and 120 seconds. The finish row
    // has the end time, no duration, and a caption in place of a level.
    const QStringList expected[] = {{"00:00", "01:30", "100"},
                                    {"01:30", "00:30", "150"},
                                    {"02:00", "", QString::fromStdString(T("_Finish"))}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(Cell(*form, row, column), expected[row][column]) << row << "," << column;
    EXPECT_EQ(form->ProtocolStringGrid()->item(2, 2)->foreground().color(), QColor(Qt::blue));
    // One point for the start of each step and a last one at 120 seconds that repeats the final
    // level, so the last step has a width on the chart.
    EXPECT_EQ(form->ChartPoints(), (std::vector<std::pair<double, double>>{{0, 100}, {90, 150}, {120, 150}}));
    // Each level held to the next step's second.
    EXPECT_EQ(form->PowerForceSeries()->points(),
              (QList<QPointF>{{0, 100}, {90, 100}, {90, 150}, {120, 150}, {120, 150}}));
    // 10 below the lowest level, 100, and 10 above the highest, 150.
    EXPECT_DOUBLE_EQ(form->LeftAxis()->min(), 90);
    EXPECT_DOUBLE_EQ(form->LeftAxis()->max(), 160);
    EXPECT_EQ(form->NameEdit()->text(), "Stairs");
    EXPECT_EQ(form->InfoMemo()->toPlainText(), "Two steps");
}

TEST_F(ProtocolBuilderFormTest, EqualLevelsInLitresGetOneLitreEachWay) {
    CIxoCustomProtocol protocol;
    protocol.Mode = 2;
    // In this mode a level counts tenths of a litre, so 20 is drawn at 2. With both levels equal
    // the margin of 1 each way is what gives the axis its range of 1 to 3.
    protocol.Steps = {{60, 20}, {60, 20}};
    auto form = Builder(&protocol);
    EXPECT_DOUBLE_EQ(form->LeftAxis()->min(), 1);
    EXPECT_DOUBLE_EQ(form->LeftAxis()->max(), 3);
    EXPECT_EQ(form->PowerLabel()->text().toStdString(), T("_VO2LMIN"));
}

TEST_F(ProtocolBuilderFormTest, AddInsertEditAndRemoveWorkOnTheSelectedRow) {
    auto form = Builder(nullptr);
    StepDialogGives(3600, 100);
    form->AddStepSpeedButtonClick();
    // Row 1 is the finish row here and shows the end time. An hour adds the hours field, which the
    // shorter times go without.
    EXPECT_EQ(Cell(*form, 1, 0), "01:00:00");
    StepDialogGives(60, 1401);
    form->AddStepSpeedButtonClick();
    EXPECT_EQ(form->Editor().GetSteps(), (Steps{{3600, 100}})) << "a level above 1400 is dropped";

    // Insert puts the new step before the selected row, while Edit further down replaces the
    // selected one: {3600, 100} becomes {60, 120}.
    form->SelectRows(0, 0);
    StepDialogGives(30, 50);
    form->InsertSpeedButtonClick();
    EXPECT_EQ(form->Editor().GetSteps(), (Steps{{30, 50}, {3600, 100}}));
    form->SelectRows(1, 1);
    StepDialogGives(60, 120);
    form->EditSpeedButtonClick();
    EXPECT_EQ(form->Editor().GetSteps(), (Steps{{30, 50}, {60, 120}}));

    form->SelectRows(2, 2);  // the finish row
    EXPECT_FALSE(Enabled(*form, "RemStepSpeedButton"));
    EXPECT_FALSE(Enabled(*form, "EditSpeedButton"));
    EXPECT_FALSE(Enabled(*form, "InsertSpeedButton"));
    EXPECT_TRUE(Enabled(*form, "ClearSpeedButton"));
    // Removing takes a range of rows but editing needs a single one. Clear, checked above, depends
    // on there being steps and not on the selection.
    form->SelectRows(0, 1);
    EXPECT_TRUE(Enabled(*form, "RemStepSpeedButton"));
    EXPECT_FALSE(Enabled(*form, "EditSpeedButton"));
    form->RemStepSpeedButtonClick();
    EXPECT_TRUE(form->Editor().IsEmpty());
}

TEST_F(ProtocolBuilderFormTest, CopyStopsAtTheFinishRowAndPasteBelowItAppends) {
    CIxoCustomProtocol protocol = TwoSteps();
    auto form = Builder(&protocol);
    // Rows 1 and 2 are the last step and the finish row. The copy holds {30, 150} alone, because
    // the finish row is not a step.
    form->SelectRows(1, 2);
    form->Copy1Click();
    form->SelectRows(5, 5);
    form->PasteClick();
    EXPECT_EQ(form->Editor().GetSteps(), (Steps{{90, 100}, {30, 150}, {30, 150}}));
    form->SelectRows(0, 0);
    form->Cut1Click();
    EXPECT_EQ(form->Editor().GetSteps(), (Steps{{30, 150}, {30, 150}}));
    // Pasting does not use up what was cut: the second paste adds another {90, 100}, and both
    // stand before the steps that remained.
    form->PasteClick();
    form->PasteClick();
    EXPECT_EQ(form->Editor().GetSteps(), (Steps{{90, 100}, {90, 100}, {30, 150}, {30, 150}}));
}

TEST_F(ProtocolBuilderFormTest, AModeChangeAsksBeforeItEmptiesTheProtocol) {
    CIxoCustomProtocol protocol = TwoSteps();
    auto form = Builder(&protocol);
    int item = 2;  // force
    // Item is captured by reference, so the assignments below change the dialog's next answer
    // without a new handler.
    dialogs.On<TProtocolModeForm>([&](TProtocolModeForm& mode) {
        mode.ModeRadioGroup()->SetItemIndex(item);
        mode.OkBitBtnClick();
        return static_cast<int>(QDialog::Accepted);
    });
    prompts.ScriptYesNo({false});
    form->ModeSpeedButtonClick();
    EXPECT_EQ(form->Editor().GetMode(), 0);
    EXPECT_EQ(form->Editor().GetStepCount(), 2);
    ASSERT_EQ(prompts.YesNoQuestions().size(), 1u);
    EXPECT_EQ(prompts.YesNoQuestions()[0].text, T("_ProtClear"));

    // Choosing the current mode must not ask anything: the number of questions stays at 1 and both
    // steps survive.
    item = 0;  // the mode it has
    form->ModeSpeedButtonClick();
    EXPECT_EQ(prompts.YesNoQuestions().size(), 1u);
    EXPECT_EQ(form->Editor().GetStepCount(), 2);

    item = 1;  // l/min
    prompts.ScriptYesNo({true});
    form->ModeSpeedButtonClick();
    // The radio index is not the mode number: item 1 stands for mode 2.
    EXPECT_EQ(form->Editor().GetMode(), 2);
    EXPECT_TRUE(form->Editor().IsEmpty());
    EXPECT_EQ(form->PowerLabel()->text().toStdString(), T("_VO2LMIN"));
    EXPECT_EQ(form->LeftAxis()->max(), 21);
}

TEST_F(ProtocolBuilderFormTest, GeneratorsReplaceTheStepsOnlyAfterYes) {
    CIxoCustomProtocol protocol = TwoSteps();
    auto form = Builder(&protocol);
    dialogs.On<TCreateIncrementalForm>([](TCreateIncrementalForm& dialog) {
        dialog.IntervalEdit()->setValue(60);
        dialog.Initial().SetLevel(50);
        dialog.Increase().SetLevel(10);
        dialog.MinEdit()->setValue(2);
        dialog.SecEdit()->setValue(30);
        dialog.OkBitBtnClick();
        return dialog.result();
    });
    // The answers are used in order. The first click gets no and leaves the two old steps; the
    // second gets yes. 2:30 at intervals of 60 seconds is no whole number of steps and comes out
    // as three full ones, at 50, 60 and 70.
    prompts.ScriptYesNo({false, true});
    form->IncrementalSpeedButtonClick();
    EXPECT_EQ(form->Editor().GetStepCount(), 2);
    form->IncrementalSpeedButtonClick();
    EXPECT_EQ(form->Editor().GetSteps(), (Steps{{60, 50}, {60, 60}, {60, 70}}));
}

// The longest ramps have a label for each of up to a thousand minutes: the
// time axis labels whole minutes from its first, at a step with room.
TEST_F(ProtocolBuilderFormTest, ALongRampsTimeAxisKeepsReadableWholeMinutes) {
    CIxoCustomProtocol protocol;
    auto form = Builder(&protocol);
    dialogs.On<TCreateRampForm>([](TCreateRampForm& dialog) {
        dialog.Initial().SetLevel(25);
        dialog.Increase().SetLevel(1);
        dialog.MinEdit()->setValue(999);
        dialog.SecEdit()->setValue(0);
        dialog.OkBitBtnClick();
        return dialog.result();
    });
    form->RampSpeedButtonClick();
    ASSERT_GE(form->ChartPoints().back().first, 999 * 60);
    const auto* view = form->findChild<QChartView*>("ProtocolChart");
    ASSERT_TRUE(view);
    auto& axis = *qobject_cast<QCategoryAxis*>(view->chart()->axes(Qt::Horizontal).front());
    // The application font is shared by the whole test process, so it is kept here and put back
    // after the loops; later tests would otherwise measure their windows at 12 points.
    const QFont original = QApplication::font();
    for (const int points : {9, 12})
        for (const int width : {0, 1600}) {
            QFont font = original;
            font.setPointSize(points);
            QApplication::setFont(font);
            form->setFont(font);
            form->show();
            // Width 0 leaves the form at the width it has, which is why the failure text takes the
            // number from the form and not from the loop.
            if (width > 0) form->resize(width, form->height());
            // Showing, resizing and changing the font post layout and paint events that can post
            // more, so several rounds are run before the labels are measured.
            for (int round = 0; round < 5; ++round) QApplication::processEvents();
            const minute_axis_reading::Reading reading = minute_axis_reading::Read(*view, axis);
            const std::string at = std::to_string(points) + " pt, " + std::to_string(form->width()) + " px: ";
            EXPECT_TRUE(reading.faults.empty()) << at << minute_axis_reading::FaultList(reading);
            // An axis with no labels would have no faults either, so a minimum is asked for as
            // well.
            EXPECT_GE(reading.labels, 2) << at;
            EXPECT_NE(axis.categoriesLabels().front(), "0")
                << at << "the builder labels from its first minute on";
        }
    QApplication::setFont(original);
    form->hide();
}

TEST_F(ProtocolBuilderFormTest, SaveNeedsANameAndAStepAndStaysOpenWhenTheInsertFails) {
    CIxoCustomProtocol protocol;
    auto form = Builder(&protocol);
    form->SaveBitBtnClick();
    StepDialogGives(60, 80);
    form->AddStepSpeedButtonClick();
    form->NameEdit()->setText("Mine");
    form->SelectRows(0, 0);
    // Taking the only step away again leaves a named protocol without steps, which separates the
    // second message from the first.
    form->RemStepSpeedButtonClick();
    form->SaveBitBtnClick();
    ASSERT_EQ(prompts.Messages().size(), 2u);
    EXPECT_EQ(prompts.Messages()[0].text, T("_EnterName"));
    EXPECT_EQ(prompts.Messages()[1].text, T("_EnterStep"));
    EXPECT_TRUE(prompts.Messages()[1].information);

    form->AddStepSpeedButtonClick();
    // SQLite then refuses writes but still answers reads, so the insert fails on an otherwise
    // working connection.
    ASSERT_EQ(Exec("PRAGMA query_only = 1"), SQLITE_OK);
    form->SaveBitBtnClick();
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->Editor().GetSteps(), (Steps{{60, 80}}));
    EXPECT_TRUE(protocol.Name.empty()) << "the caller's record is written only by a save that stored it";
    EXPECT_TRUE(m->CustomProtocols().empty());

    ASSERT_EQ(Exec("PRAGMA query_only = 0"), SQLITE_OK);
    // The same form is saved again, which shows that the failed attempt lost none of the input.
    // Counting the table's rows below also shows that it left no row behind.
    form->SaveBitBtnClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    ASSERT_EQ(m->CustomProtocols().size(), 1u);
    EXPECT_EQ(m->CustomProtocols().front().Name, "Mine");
    EXPECT_EQ(m->CustomProtocols().front().Steps, (Steps{{60, 80}}));
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60Protocols"), 1);
}

TEST_F(ProtocolBuilderFormTest, ReadOnlyShowsAndPrintsButCannotSave) {
    CIxoCustomProtocol protocol = TwoSteps();
    auto form = Builder(&protocol, true);
    for (const char* name :
         {"AddStepSpeedButton", "InsertSpeedButton", "EditSpeedButton", "RemStepSpeedButton",
          "ClearSpeedButton", "IncrementalSpeedButton", "RampSpeedButton", "ModeSpeedButton", "SaveBitBtn"})
        EXPECT_FALSE(Enabled(*form, name)) << name;
    // A new selection sets the buttons again, so read-only has to hold after one too.
    form->SelectRows(0, 0);
    EXPECT_FALSE(Enabled(*form, "EditSpeedButton"));
    EXPECT_TRUE(Enabled(*form, "printSpeedButton"));
    EXPECT_TRUE(Enabled(*form, "CopySpeedButton"));

    form->show();
    form->PrintProtocol();
    ASSERT_EQ(reports.size(), 1u);
    const report::Report& r = reports.front();
    EXPECT_EQ(r.Name(), "ProtocolReport");
    EXPECT_EQ(r.Parameter("ProtocolName"), "Stairs");
    EXPECT_EQ(r.Parameter("Creator"), "Sue");
    EXPECT_EQ(r.Parameter("AdditionalInfo"), "Two steps");
    EXPECT_EQ(r.Parameter("TotalTimeText"), TextCtrl::Instance().GetText("ProtocolReport", "TotalTimeText"));
    ASSERT_EQ(r.PageCount(), 1);
    int timeCells = 0;
    // The time column is recognised by its place, 20 from the left and 25 wide. It has a cell for
    // each of the 14 grid rows, though the protocol fills just three of them.
    for (const report::TextItem* text : r.Pages()[0].ItemsOf<report::TextItem>())
        if (text->box.width == 25 && text->box.x == 20) ++timeCells;
    EXPECT_EQ(timeCells, 1 + 14) << "the heading and one row per grid row";
    EXPECT_EQ(r.Pages()[0].ItemsOf<report::ImageItem>().size(), 1u);
    EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(ProtocolBuilderFormTest, HelpOpensTheManualOrSaysItIsMissing) {
    auto form = Builder(nullptr);
    form->HelpSpeedButtonClick();
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_NE(shell.opened[0].find("Tesval Manual.pdf"), std::string::npos);
    EXPECT_TRUE(prompts.Messages().empty());
    // The outcome comes from the shell's answer and not from a file on disk, so the same click now
    // leads to the message.
    shell.answer = ShellOpener::kFileNotFound;
    form->HelpSpeedButtonClick();
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, T("_ManualNotFound"));
}

TEST_F(ProtocolBuilderFormTest, CaptionsFitAtLargeFonts) {
    CIxoCustomProtocol protocol = TwoSteps();
    auto form = Builder(&protocol);
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    for (const auto& shot : widget_shots::ShootAtFontSizes(*form, "protocol-builder"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
    int mode = 0;
    // The form is given a pointer to mode, which is declared first and so outlives it.
    TProtocolModeForm modeForm(nullptr, &mode);
    for (const auto& shot : widget_shots::ShootAtFontSizes(modeForm, "protocol-mode"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
}
