/*
 * Drives the ramp protocol editor through its widgets and checks what reaches the data manager. A
 * form built with a null protocol adds a new one on saving; built with a pointer into the
 * manager's list, it edits that entry in place. A typical test fills or clicks fields, saves or
 * cancels, then looks at the chart, the dialog result or the stored protocol. The forms and the
 * checks share the fixture's manager m, and Open reads its list from the database again.
 */
#include <gtest/gtest.h>

#include <QChartView>
#include <QFocusEvent>
#include <QLineSeries>
#include <QTest>
#include <QValueAxis>
#include <string>
#include <vector>

#include "base/ui/ChartKit.h"
#include "config/TextCtrl.h"
#include "data/IxoProtocols.h"
#include "exercise/frame/ui/RadioGroup.h"
#include "exercise/protocols/ui/RampCreatorForm.h"
#include "exercise/protocols/ui/SelectRampForm.h"
#include "support/DataManagerFixture.h"
#include "support/ScriptedUiServices.h"
#include "support/ui/MinuteAxisReading.h"
#include "support/ui/ShownWhole.h"
#include "support/ui/ValueAxisLines.h"
#include "support/ui/WidgetShots.h"

namespace {

class RampCreatorFormTest : public DataManagerFixture {
protected:
    void SetUp() override {
        DataManagerFixture::SetUp();
        // The English texts are needed because one test compares the axis title "Workload
        // [kpm/min]" word for word.
        TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml");
    }

    // Warm-up and cool-down differ from the editor's defaults (40 W for 90 s against 25 W for 60
    // s), so a test can tell kept values from defaults. The pointer leads into the manager's own
    // list: a form given it changes the very entry the test looks at afterwards.
    CIxoRampProtocol* Stored(int stepSeconds = 30, int mode = 0) {
        CIxoRampProtocol p;
        p.Name = "Club ramp";
        p.Creator = "Sue";
        p.AdditionalInfo = "Easy start";
        p.Mode = mode;
        p.Warmup = true;
        p.WarmupWorkload = 40;
        p.WarmupDuration = 90;
        p.StartWorkload = 50;
        p.StepWorkload = 15;
        p.StepDuration = stepSeconds;
        p.Cooldown = true;
        p.CooldownWorkload = 30;
        p.CooldownDuration = 120;
        // EXPECT, because Google Test's ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(m->AddRampProtocol(p));
        return &m->RampProtocols().back();
    }
    static void UserSetsMinutes(const TRampCreatorForm::Duration& phase, int minutes) {
        phase.minutes->setValue(minutes);
    }
    // Types into a field and moves the focus away.
    static void Type(QSpinBox* field, const QString& text) {
        field->setFocus();
        // With the old text selected the keys replace it; otherwise they would be added to its
        // digits.
        field->selectAll();
        QTest::keyClicks(field, text);
        // A spin box settles unfinished text when it loses the focus. sendEvent delivers that loss
        // at once, so the caller can read the value straight afterwards.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }
};

// Leaves the ID out, so two entries with equal settings count as the same.
bool SameSettings(const CIxoRampProtocol& a, const CIxoRampProtocol& b) {
    return a.Name == b.Name && a.Creator == b.Creator && a.AdditionalInfo == b.AdditionalInfo && a.Mode == b.Mode &&
           a.Warmup == b.Warmup && a.WarmupWorkload == b.WarmupWorkload && a.WarmupDuration == b.WarmupDuration &&
           a.StartWorkload == b.StartWorkload && a.StepWorkload == b.StepWorkload &&
           a.StepDuration == b.StepDuration && a.Cooldown == b.Cooldown && a.CooldownWorkload == b.CooldownWorkload &&
           a.CooldownDuration == b.CooldownDuration && a.StartWorkloadIncludesWeight == b.StartWorkloadIncludesWeight;
}

}  // namespace

TEST_F(RampCreatorFormTest, ANewProtocolSavedUnchangedHoldsTheDefaults) {
    TRampCreatorForm form(nullptr, nullptr, *m);
    form.SaveBitBtnClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    ASSERT_EQ(m->RampProtocols().size(), 1u);
    const CIxoRampProtocol& p = m->RampProtocols().back();
    EXPECT_GT(p.ID, 0);
    EXPECT_EQ(p.Mode, 0);
    EXPECT_TRUE(p.Warmup);
    EXPECT_EQ(p.WarmupWorkload, 25);
    EXPECT_EQ(p.WarmupDuration, 60);
    EXPECT_EQ(p.StartWorkload, 35);
    EXPECT_EQ(p.StepWorkload, 10);
    EXPECT_EQ(p.StepDuration, 60);
    EXPECT_TRUE(p.Cooldown);
    EXPECT_EQ(p.CooldownWorkload, 25);
    EXPECT_EQ(p.CooldownDuration, 60);
    EXPECT_FALSE(p.StartWorkloadIncludesWeight);
    EXPECT_EQ(p.Name, "");
}

TEST_F(RampCreatorFormTest, TheChartFollowsTheFields) {
    TRampCreatorForm form(nullptr, nullptr, *m);
    // Two points per phase, its start and its end, with the time in minutes: warm-up, ten stairs
    // and cool-down give 12 x 2 = 24. The tenth stair has 35 + 9 x 10 = 125 W and ends at minute
    // 11, which is point 21.
    const QList<QPointF> points = form.PowerForceSeries()->points();
    ASSERT_EQ(points.size(), 24);
    EXPECT_EQ(points.front(), QPointF(0, 25));
    EXPECT_EQ(points[2], QPointF(1, 35));
    EXPECT_EQ(points[21], QPointF(11, 125));
    EXPECT_EQ(points.back(), QPointF(12, 25));
    // A tenth above 700 W, the increase field's maximum, and so not derived from the 125 W the
    // curve reaches here.
    EXPECT_EQ(form.LeftAxis()->max(), 770);

    form.WarmupCheckBox()->click();
    EXPECT_FALSE(form.WarmupWorkloadCSpinEdit()->isEnabled());
    EXPECT_FALSE(form.WarmupDuration().minutes->isEnabled());
    EXPECT_EQ(form.PowerForceSeries()->points().front(), QPointF(0, 35));
    form.StartWorkloadCSpinEdit()->setValue(690);
    form.StepIncreaseCSpinEdit()->setValue(700);
    // Without the warm-up, point 0 starts the first stair at 690 W. The second would have 690 +
    // 700 = 1390 W and is drawn at 700, as is the tenth, which starts at point 18.
    const QList<QPointF> capped = form.PowerForceSeries()->points();
    EXPECT_EQ(capped[0].y(), 690);
    EXPECT_EQ(capped[2].y(), 700) << "no stair above the increase field's maximum";
    EXPECT_EQ(capped[18].y(), 700);
}

// Qt's own five ticks quarter the length, so that an 11-minute protocol read
// "0 2 5 8 11" at 0, 2.75, 5.5, 8.25 and 11 minutes.
TEST_F(RampCreatorFormTest, TheTimeAxisLabelsWholeMinutesFromZeroAtTheirPlaces) {
    struct Length {
        int warmupSeconds;  // 0: unticked
        int stepSeconds;
        int cooldownSeconds;  // 0: unticked
    };
    std::vector<Length> lengths;
    // The protocol has ten steps, so steps of 6 x n seconds make it n minutes long: n = 1 gives 10
    // x 6 = 60 s.
    for (int minutes = 1; minutes <= 60; ++minutes) lengths.push_back({0, 6 * minutes, 0});
    lengths.push_back({90, 60, 15});           // 11 min 45 s
    lengths.push_back({300, 630, 180});        // 113 min
    lengths.push_back({59999, 59999, 59999});  // the longest the fields take
    const auto set = [](QCheckBox* box, const TRampCreatorForm::Duration& phase, int seconds) {
        // A click toggles, so it is made just when the tick has to change. The step phase has no
        // box and passes null.
        if (box && box->isChecked() != (seconds > 0)) box->click();
        if (seconds == 0) return;
        // Minutes go first because they set the lower limit of the seconds. From 54 s to 60 s, the
        // seconds field has a minimum of 1 while the minutes are still 0; setting the seconds
        // first would end at 1 min 1 s.
        phase.minutes->setValue(seconds / 60);
        phase.seconds->setValue(seconds % 60);
    };
    for (const int points : {9, 12}) {
        // Set before the form is built, so that its widgets start out with this size.
        const widget_shots::ScopedFontSize fontSize(points);
        TRampCreatorForm form(nullptr, nullptr, *m);
        form.show();
        const auto* view = form.findChild<QChartView*>("ProtocolChart");
        ASSERT_TRUE(view);
        const QValueAxis& axis = *chart_kit::ValueAxis(*view, Qt::Horizontal);
        for (const Length& l : lengths) {
            set(form.WarmupCheckBox(), form.WarmupDuration(), l.warmupSeconds);
            set(nullptr, form.StepDuration(), l.stepSeconds);
            set(form.CooldownCheckBox(), form.CooldownDuration(), l.cooldownSeconds);
            // Handling one event can post another, so several passes let the layout settle before
            // the labels are read.
            for (int round = 0; round < 5; ++round) QApplication::processEvents();
            const int seconds = l.warmupSeconds + 10 * l.stepSeconds + l.cooldownSeconds;
            const std::string at = std::to_string(seconds) + " s at " + std::to_string(points) + " pt: ";
            // The axis counts minutes without rounding: 705 s must give 11.75, not 12.
            ASSERT_DOUBLE_EQ(axis.max(), seconds / 60.0) << at;
            const minute_axis_reading::Reading reading = minute_axis_reading::Read(*view, axis);
            EXPECT_TRUE(reading.faults.empty()) << at << minute_axis_reading::FaultList(reading);
            EXPECT_GE(reading.labels, 2) << at;
            EXPECT_EQ(value_axis_lines::LinesOf(axis).front().value, 0) << at;
        }
    }
}

// In a new protocol an unticked phase loses its default 25 W and 60 s; an edited protocol keeps
// its values, as the next test shows.
TEST_F(RampCreatorFormTest, AnUncheckedPhaseOfANewProtocolIsStoredAsZero) {
    TRampCreatorForm form(nullptr, nullptr, *m);
    form.WarmupCheckBox()->click();
    form.CooldownCheckBox()->click();
    form.SaveBitBtnClick();
    const CIxoRampProtocol& p = m->RampProtocols().back();
    EXPECT_FALSE(p.Warmup);
    EXPECT_EQ(p.WarmupWorkload, 0);
    EXPECT_EQ(p.WarmupDuration, 0);
    EXPECT_FALSE(p.Cooldown);
    EXPECT_EQ(p.CooldownWorkload, 0);
    EXPECT_EQ(p.CooldownDuration, 0);
}

TEST_F(RampCreatorFormTest, AnUncheckedPhaseOfAnEditedProtocolKeepsItsFields) {
    CIxoRampProtocol* p = Stored();
    TRampCreatorForm form(nullptr, p, *m);
    form.WarmupCheckBox()->click();
    form.SaveBitBtnClick();
    EXPECT_FALSE(p->Warmup);
    EXPECT_EQ(p->WarmupWorkload, 40);
    EXPECT_EQ(p->WarmupDuration, 90);
}

TEST_F(RampCreatorFormTest, DurationsKeepAtLeastOneSecondOnlyAfterTheUserMovesTheMinutes) {
    TRampCreatorForm fresh(nullptr, nullptr, *m);
    // With 0 minutes the seconds may not be 0 as well, so 0:00 becomes 0:01. A full minute lifts
    // that limit again.
    UserSetsMinutes(fresh.StepDuration(), 0);
    EXPECT_EQ(fresh.StepDuration().seconds->value(), 1);
    EXPECT_EQ(fresh.StepDuration().seconds->minimum(), 1);
    UserSetsMinutes(fresh.StepDuration(), 1);
    EXPECT_EQ(fresh.StepDuration().seconds->minimum(), 0);

    // Loading 0:30 does not raise the minimum of the seconds. As the minutes are not moved here, 0
    // seconds is accepted and stored.
    CIxoRampProtocol* p = Stored(30);
    TRampCreatorForm edit(nullptr, p, *m);
    EXPECT_EQ(edit.StepDuration().minutes->value(), 0);
    EXPECT_EQ(edit.StepDuration().seconds->value(), 30);
    edit.StepDuration().seconds->setValue(0);
    EXPECT_EQ(edit.StepDuration().seconds->value(), 0);
    edit.SaveBitBtnClick();
    EXPECT_EQ(p->StepDuration, 0);
}

TEST_F(RampCreatorFormTest, TypedWorkloadsOutsideTheLimitsBecomeTheNearestLimit) {
    TRampCreatorForm form(nullptr, nullptr, *m);
    form.show();
    // Type relies on the keyboard focus, which Qt gives to widgets of the active window.
    QApplication::setActiveWindow(&form);
    Type(form.StepIncreaseCSpinEdit(), "0");
    EXPECT_EQ(form.StepIncreaseCSpinEdit()->value(), 5);
    Type(form.CooldownWorkloadCSpinEdit(), "x");
    EXPECT_EQ(form.CooldownWorkloadCSpinEdit()->value(), 25) << "no number keeps the value";
}

TEST_F(RampCreatorFormTest, AStoredKpmProtocolGetsItsUnitsLimits) {
    CIxoRampProtocol* p = Stored(60, 1);
    // Changed in memory before the form reads it. 1200 lies above the 700 at which watt stairs are
    // capped, so the limits of the kpm unit have to be in place before the field takes the value.
    p->StartWorkload = 1200;
    TRampCreatorForm form(nullptr, p, *m);
    EXPECT_EQ(form.ModeRadioGroup()->ItemIndex(), 1);
    EXPECT_EQ(form.StartWorkloadCSpinEdit()->maximum(), 1500);
    EXPECT_EQ(form.StartWorkloadCSpinEdit()->singleStep(), 25);
    EXPECT_EQ(form.StartWorkloadCSpinEdit()->value(), 1200);
    // 1500 x 1.1, compared with a tolerance because 1.1 has no exact binary form.
    EXPECT_NEAR(form.LeftAxis()->max(), 1650, 1e-9);
    EXPECT_EQ(form.LeftAxis()->titleText(), "Workload [kpm/min]");
    form.SaveBitBtnClick();
    EXPECT_EQ(p->Mode, 1);
}

TEST_F(RampCreatorFormTest, SavedEditsLastAndCancelChangesNothing) {
    CIxoRampProtocol* p = Stored();
    // A copy, since p points at the entry that the forms can change.
    const CIxoRampProtocol before = *p;
    {
        TRampCreatorForm form(nullptr, p, *m);
        form.NameEdit()->setText("Changed");
        form.StartWorkloadCSpinEdit()->setValue(100);
        form.CancelBitBtn()->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    EXPECT_TRUE(SameSettings(*p, before));
    {
        TRampCreatorForm form(nullptr, p, *m);
        form.NameEdit()->setText("Steeper");
        form.StepIncreaseCSpinEdit()->setValue(25);
        form.InfoMemo()->setPlainText("Harder");
        form.SaveBitBtnClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(p->Name, "Steeper");
    // From here on the test uses the list read from the database and the copied ID, no longer p.
    Open();
    ASSERT_EQ(m->RampProtocols().size(), 1u);
    const CIxoRampProtocol& read = m->RampProtocols().front();
    EXPECT_EQ(read.Name, "Steeper");
    EXPECT_EQ(read.StepWorkload, 25);
    EXPECT_EQ(read.AdditionalInfo, "Harder");
    EXPECT_EQ(read.ID, before.ID);
}

TEST_F(RampCreatorFormTest, AFailedStoreKeepsTheEditorOpenWithItsValues) {
    CIxoRampProtocol* p = Stored();
    const CIxoRampProtocol before = *p;
    // SQLite now refuses writes but still reads. This has to follow Stored, which writes.
    ASSERT_EQ(Exec("PRAGMA query_only = 1"), SQLITE_OK);
    for (bool editing : {true, false}) {
        TRampCreatorForm form(nullptr, editing ? p : nullptr, *m);
        form.show();
        form.NameEdit()->setText("Unsaved");
        form.SaveBitBtnClick();
        // Visibility is what tells open from closed: result() is 0 before the dialog ends and also
        // after a rejection.
        EXPECT_TRUE(form.isVisible()) << editing;
        EXPECT_EQ(form.result(), 0) << editing;
        EXPECT_EQ(form.NameEdit()->text(), "Unsaved");
    }
    // Neither attempt leaves a trace: the edited entry has its old values and the new one is not
    // in the list.
    EXPECT_TRUE(SameSettings(*p, before));
    EXPECT_EQ(m->RampProtocols().size(), 1u);
    EXPECT_EQ(prompts.Texts().size(), 2u) << "SQLite's reason, once per store";
}

TEST_F(RampCreatorFormTest, TheListOpensTheEditorAndShowsTheNewProtocol) {
    ScriptedUiServices ui;
    TSelectRampForm list(nullptr, true, ui, *m);
    // The runner fills in and saves the editor without waiting for a user, so the row can be
    // checked as soon as AddBitBtnClick returns.
    list.SetEditorRunner([this](QWidget* owner, CIxoRampProtocol* p) {
        TRampCreatorForm editor(owner, p, *m);
        editor.NameEdit()->setText("From the list");
        editor.SaveBitBtnClick();
    });
    list.AddBitBtnClick();
    ASSERT_EQ(list.ContentsDrawTree()->model()->rowCount(), 1);
    EXPECT_EQ(list.ContentsDrawTree()->model()->index(0, 0).data().toString(), "From the list");
}

TEST_F(RampCreatorFormTest, Screenshots) {
    TRampCreatorForm form(nullptr, Stored(), *m);
    // The message is built on failure alone, when clipped has an entry, so front() is not called
    // on an empty list.
    for (const auto& shot : widget_shots::ShootAtFontSizes(form, "ramp-creator"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
}
