#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include "device/PortRegistry.h"
#include "multi/MultiFixture.h"
#include "multi/ui/MultiProgramServices.h"
#include "multi/ui/MultiSettingsForm.h"
#include "multi/ui/ScopedMultiSettings.h"
#include "multi/ui/SeparateMultiForm.h"
#include "support/SimulatedPort.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/ScriptedModalRunner.h"

using MultiWindowsOnSimulators = MultiFixture;

namespace {

template <class W>
std::vector<W*> TopLevels() {
    std::vector<W*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* typed = dynamic_cast<W*>(w)) found.push_back(typed);
    return found;
}

// One 500 ms beat of every panel: each delivers what fell due.
void BeatAll(const std::vector<TSeparateMultiForm*>& forms, ManualClock& clock) {
    clock.now += std::chrono::milliseconds(500);
    for (TSeparateMultiForm* form : forms) form->Beat()->Reschedule();
    ProcessUntil([&] {
        for (TSeparateMultiForm* form : forms)
            if (!form->Beat()->IsPaused() && form->Beat()->TimeUntilDue().count() == 0) return false;
        return true;
    });
}

void ChoosePerson(TSeparateMultiForm& form, const QString& name) {
    for (QAction* group : form.PopupMenu->actions())
        if (group->menu())
            for (QAction* person : group->menu()->actions())
                if (person->text() == name) person->trigger();
}

}  // namespace

TEST_F(MultiWindowsOnSimulators, TwoWhoTestsInSeparateWindowsRunStoreAndOpenTheirAnalyses) {
    SimulatedPorts ports(2);
    for (size_t i = 0; i < ports.Count(); ++i) {
        ports.At(i).SetHeartRate(130);
        ports.At(i).SetCadence(60);
    }
    ScopedMultiSettings multiSettings;
    Settings::Instance().MultiProtocol = 0;
    AddPerson("Ola");
    AddPerson("Per");

    ScriptedModalRunner dialogs;
    dialogs.steps.push_back([](QDialog& dialog) {
        auto& form = dynamic_cast<TMultiSettingsForm&>(dialog);
        form.KindButtons[1]->click();  // WHO
        form.ViewCheckBox->setChecked(true);
        ASSERT_EQ(form.SerialDrawTree->topLevelItemCount(), 2);
        form.OkBitBtnClick();
    });
    ManualClock clock;
    MultiServices s;
    s.settings = std::make_unique<QtMultiSettingsChoice>(PortRegistry::Instance());
    s.windows = std::make_unique<QtMultiWindowFactory>(clock.Get());
    s.screens = std::make_unique<FakeScreens>(std::vector<ScreenRect>{{0, 0, 1920, 1080}});
    s.mainWindow = std::make_unique<RecordingMultiMainWindow>(mainWindow);
    s.analysis = std::make_unique<RecordingAnalysisOpener>(opened);
    auto owned = std::make_unique<MainMultiBikeCtrl>(std::move(s));
    ASSERT_TRUE(owned->Run());
    static_cast<void>(owned.release());  // the bar owns it now
    EXPECT_FALSE(mainWindow.enabled);

    ASSERT_EQ(TopLevels<TMainMultiForm>().size(), 1u);
    QPointer<TMainMultiForm> bar = TopLevels<TMainMultiForm>().front();
    EXPECT_EQ(bar->frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(bar->width(), 1920);
    std::vector<TSeparateMultiForm*> forms = TopLevels<TSeparateMultiForm>();
    ASSERT_EQ(forms.size(), 2u);
    std::sort(forms.begin(), forms.end(),
              [](auto* a, auto* b) { return a->ComLabel->text() < b->ComLabel->text(); });
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(forms[i]->ComLabel->text().toStdString(), ports.Name(static_cast<size_t>(i)));
        EXPECT_EQ(forms[i]->frameGeometry().topLeft(), QPoint(640 * i, bar->frameGeometry().bottom() + 1));
        EXPECT_EQ(forms[i]->size(), QSize(640, 640));
    }

    EXPECT_FALSE(bar->StartSpeedButton->isEnabled());
    ChoosePerson(*forms[0], "Ola Berg");
    EXPECT_FALSE(bar->StartSpeedButton->isEnabled());
    ChoosePerson(*forms[1], "Per Berg");
    ASSERT_TRUE(bar->StartSpeedButton->isEnabled());
    for (TSeparateMultiForm* form : forms)
        ASSERT_TRUE(ProcessUntil([&] {
            BeatAll(forms, clock);
            return form->HRLabel->text() == "130";
        }));
    QTest::mouseClick(bar->StartSpeedButton, Qt::LeftButton);

    const auto finished = [&] {
        for (const auto& bike : bar->Controller()->BikeControllers())
            if (!bike->IsFinished()) return false;
        return true;
    };
    for (int n = 0; n < 2 * 1300 && !finished(); ++n) BeatAll(forms, clock);
    ASSERT_TRUE(finished());
    for (const auto& bike : bar->Controller()->BikeControllers())
        EXPECT_TRUE(bike->Succeeded()) << bike->Port();
    EXPECT_GT(forms[0]->HeartRateSeries->count(), 100);

    ASSERT_TRUE(bar->SaveSpeedButton->isEnabled());
    QTest::mouseClick(bar->SaveSpeedButton, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2u);
    for (const OpenedAnalysis& analysis : opened) EXPECT_EQ(analysis.kind, TestKind::WHO);
    EXPECT_TRUE(mainWindow.enabled);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(bar.isNull()) << "the bar closed";
    EXPECT_TRUE(TopLevels<TSeparateMultiForm>().empty());
}
