#include <gtest/gtest.h>

#include "exercise/frame/ui/BaseTestForm.h"
#include "multi/ui/SeparateWindowFixture.h"
#include "support/ui/WidgetShots.h"

using SeparateMultiFormTest = SeparateWindowFixture;

namespace {

std::string LabelAt(QCategoryAxis& axis, double value) {
    for (const QString& label : axis.categoriesLabels())
        if (axis.endValue(label) == value) return label.toStdString();
    return "<none>";
}

}  // namespace

TEST_F(SeparateMultiFormTest, TimeAxisReadsMinutesAndScrollsOnceThePointsNearItsEnd) {
    AddErgometer("COM5");
    ASSERT_TRUE(Run(Choice(MultiTestKind::WHO, 1)));
    TSeparateMultiForm& form = Form(0);
    EXPECT_EQ(form.BottomAxis->max(), 1440);
    EXPECT_EQ(LabelAt(*form.BottomAxis, 240), "2");
    EXPECT_EQ(LabelAt(*form.BottomAxis, 1440), "12");

    form.SetTestKind(MultiTestKind::Astrand);
    ASSERT_EQ(form.BottomAxis->max(), 720);
    for (int s = 1; s <= 355; ++s) form.AddChartPoint(s, 60, 120);
    EXPECT_EQ(form.BottomAxis->min(), 0);
    EXPECT_EQ(form.BottomAxis->max(), 720);
    form.AddChartPoint(356, 60, 120);
    EXPECT_EQ(form.BottomAxis->min(), 2);
    EXPECT_EQ(form.BottomAxis->max(), 722);
    ASSERT_EQ(form.MaxHRSeries->count(), 4);
    EXPECT_EQ(form.MaxHRSeries->at(3).x(), 722) << "the lines were redrawn to the new end";
    EXPECT_EQ(form.WorkloadSeries->at(355), QPointF(712, Bike(0).CurrentWorkload()));
}

TEST_F(SeparateMultiFormTest, RightAxisFollowsTheKindAndTheAstrandPersonsSex) {
    const int eva = AddPerson("Eva", "F"), ola = AddPerson("Ola");
    AddErgometer("COM5");
    ASSERT_TRUE(Run(Choice(MultiTestKind::Astrand, 1)));
    TSeparateMultiForm& form = Form(0);
    EXPECT_EQ(form.RightAxis->max(), 1600) << "no person";
    Bike(0).OnPersonSelected(eva);
    EXPECT_EQ(form.RightAxis->max(), 1000);
    Bike(0).OnPersonSelected(ola);
    EXPECT_EQ(form.RightAxis->max(), 1600);
    EXPECT_EQ(form.TopWorkloadLabel->text().toStdString(), Text("SeparateMultiForm", "_WorkloadKpm"));
    EXPECT_EQ(form.LeftAxis->titleText().toStdString(),
              Text("SeparateMultiForm", "_TestDataChartLeftAxisCaption"));

    form.SetTestKind(MultiTestKind::YMCA);
    EXPECT_EQ(form.RightAxis->titleText().toStdString(), Text("SeparateMultiForm", "_WorkloadKpm"));
    EXPECT_EQ(form.BottomAxis->max(), 1080);
}

TEST_F(SeparateMultiFormTest, ManualUnitSetsRangeAxisAndHeadingAndAnUnknownModeNothing) {
    AddErgometer("COM5");
    MultiChoice choice = Choice(MultiTestKind::Manual, 1);
    choice.manualMode = 2;  // force in N
    ASSERT_TRUE(Run(choice));
    TSeparateMultiForm& form = Form(0);
    EXPECT_TRUE(form.StopSpeedButton->isVisibleTo(&form));
    EXPECT_EQ(form.Workload().Maximum(), 70u);
    EXPECT_EQ(form.RightAxis->max(), 115);
    EXPECT_EQ(form.RightAxis->titleText().toStdString(), Text("SeparateMultiForm", "_BrakeForceN"));
    EXPECT_EQ(form.TopWorkloadLabel->text().toStdString(), Text("SeparateMultiForm", "_BrakeForceN"));

    form.SetWorkloadUnit(6);
    EXPECT_EQ(form.Workload().Maximum(), 70u);
    EXPECT_EQ(form.RightAxis->max(), 115);
    EXPECT_EQ(form.RightAxis->titleText().toStdString(), Text("SeparateMultiForm", "_BrakeForceN"));
}

TEST_F(SeparateMultiFormTest, ProtocolPreviewIsDrawnOnTheRightAxis) {
    const int ola = AddPerson("Ola");
    ProtocolShape shape;
    shape.warmupSeconds = 120;
    const int protocol = AddProtocol("Steps", shape);
    AddErgometer("COM5");
    ASSERT_TRUE(Run(Choice(MultiTestKind::Incremental, 1)));
    Bike(0).OnPersonSelected(ola);
    Bike(0).OnProtocolSelected(protocol);
    TSeparateMultiForm& form = Form(0);
    ASSERT_GT(form.Series1->count(), 121);
    EXPECT_EQ(form.Series1->at(0), QPointF(0, 50));
    EXPECT_EQ(form.Series1->at(120), QPointF(240, 100));
    EXPECT_EQ(form.Series1->at(form.Series1->count() - 1).y(), 600);
    EXPECT_TRUE(form.Series1->attachedAxes().contains(form.RightAxis));
}

TEST_F(SeparateMultiFormTest, NarrowWindowKeepsItsHeightsAndFrom300PxTakesTheTable) {
    AddErgometer("COM5");
    ASSERT_TRUE(Run(Choice(MultiTestKind::WHO, 1)));
    TSeparateMultiForm& form = Form(0);
    // The table's heights are minimums; a font too large for them takes more.
    form.RelayoutFor(QSize(500, 500));
    const int person = form.PersonPanel->minimumHeight(), top = form.TopPanel->minimumHeight();
    EXPECT_GE(person, 63);
    EXPECT_GE(top, 76);
    EXPECT_GE(form.BottomPanel->minimumHeight(), 98);
    const double bigValue = form.HRLabel->font().pointSizeF();
    form.RelayoutFor(QSize(299, 440));
    EXPECT_EQ(form.PersonPanel->minimumHeight(), person) << "kept below 300 px";
    EXPECT_EQ(form.TopPanel->minimumHeight(), top);
    EXPECT_LT(form.HRLabel->font().pointSizeF(), bigValue) << "the values shrink with the window";
    form.RelayoutFor(QSize(300, 440));
    EXPECT_GE(form.PersonPanel->minimumHeight(), 57);
    EXPECT_LE(form.PersonPanel->minimumHeight(), person);
    EXPECT_GE(form.TopPanel->minimumHeight(), 65);
    EXPECT_LT(form.TopPanel->minimumHeight(), top);
}

TEST_F(SeparateMultiFormTest, MessagesStackInTheMemoUntilCleared) {
    AddErgometer("COM5");
    ASSERT_TRUE(Run(Choice(MultiTestKind::WHO, 1)));
    TSeparateMultiForm& form = Form(0);
    form.ClearSuggestion();
    form.ShowSuggestion("one");
    form.ShowSuggestion("two");
    EXPECT_EQ(form.InfoMemo->toPlainText(), "one\ntwo");
    form.ClearSuggestion();
    EXPECT_TRUE(form.InfoMemo->toPlainText().isEmpty());
}

TEST_F(SeparateMultiFormTest, ScreenshotsMidTestShowTheChartAndCutNoCaption) {
    const int ola = AddPerson("Ola");
    AddErgometer("COM5", 130, 62);
    ASSERT_TRUE(Run(Choice(MultiTestKind::WHO, 1)));
    Bike(0).OnPersonSelected(ola);
    controller->StartAll();
    TSeparateMultiForm& form = Form(0);
    form.show();
    for (int i = 0; i < 240; ++i) Beat(0);
    ASSERT_GT(form.HeartRateSeries->count(), 100);
    for (const QSize size : {QSize(480, 465), QSize(640, 640)}) {
        const std::string name = "separate-multi-" + std::to_string(size.width());
        for (const auto& shot :
             widget_shots::ShootAtFontSizes(form, name, size, {9, 12}, [&] { form.resize(size); })) {
            EXPECT_TRUE(shot.clipped.empty())
                << name << " " << shot.pointSize << " pt: " << shot.clipped.front();
            const QImage chart = form.TestDataChart->grab().toImage();
            int red = 0;
            for (int y = 0; y < chart.height(); ++y)
                for (int x = 0; x < chart.width(); ++x) {
                    const QColor c = chart.pixelColor(x, y);
                    if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++red;
                }
            EXPECT_GT(red, 50) << name << ": the heart-rate curve is drawn";
        }
    }
}

// Start All gives every bike one start for its beat, however long each bike's
// start takes, so that their ticks fall due together and the windows repaint
// after all have ticked; a bike started on its own beats from its own start.
class BikesStartedTogether : public SeparateWindowFixture {
protected:
    void SetUp() override {
        SeparateWindowFixture::SetUp();
        // Each reading of this clock moves it on while `step` is set: a start that takes time.
        makePanel = [this](SingleMultiTestCtrl& controller, bool, int) -> std::unique_ptr<MultiPanel> {
            return std::make_unique<TSeparateMultiForm>(controller, [this] { return clock.now += step; });
        };
        for (const char* port : {"COM5", "COM6"}) AddErgometer(port, 130, 62);
        ASSERT_TRUE(Run(Choice(MultiTestKind::WHO, 2)));
        for (int i = 0; i < 2; ++i) Bike(i).OnPersonSelected(AddPerson("Rider " + std::to_string(i)));
        step = std::chrono::milliseconds(1);
    }
    std::chrono::nanoseconds Due(int i) { return Form(i).Beat()->TimeUntilDue(); }

    std::chrono::nanoseconds step{0};
};

TEST_F(BikesStartedTogether, StartAllGivesOneGridAndTheSameSeconds) {
    controller->StartAll();
    step = std::chrono::nanoseconds(0);
    ASSERT_TRUE(Bike(0).IsRunning() && Bike(1).IsRunning());
    EXPECT_EQ(Due(0), Due(1));
    for (int beat = 1; beat <= 6; ++beat) {
        clock.now += Due(0);
        for (int i = 0; i < 2; ++i) Form(i).Beat()->Reschedule();
        ASSERT_TRUE(ProcessUntil([&] { return Due(0).count() > 0 && Due(1).count() > 0; }));
        EXPECT_EQ(Form(0).HeartRateSeries->count(), beat / 2) << "beat " << beat;
        EXPECT_EQ(Form(1).HeartRateSeries->count(), beat / 2) << "beat " << beat;
    }
}

TEST_F(BikesStartedTogether, ABikeStartedAloneBeatsFromItsOwnStart) {
    controller->StartBike(0);
    controller->StartBike(1);
    step = std::chrono::nanoseconds(0);
    EXPECT_LT(Due(0), Due(1));
}

// Within Start All, a bike whose start came more than 50 ms after the first
// keeps its own start rather than a first period cut short.
TEST_F(BikesStartedTogether, ABikeSlowToStartBeatsFromItsOwnStart) {
    step = std::chrono::milliseconds(60);
    controller->StartAll();
    step = std::chrono::nanoseconds(0);
    ASSERT_TRUE(Bike(0).IsRunning() && Bike(1).IsRunning());
    EXPECT_LT(Due(0), Due(1));
}
