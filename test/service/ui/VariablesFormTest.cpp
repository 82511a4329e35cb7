/*
 * Drives the variables window against simulated ergometers and compares its rows, as "name|value",
 * with what an "env" reply held. Each test picks port 3 in the shared settings before it
 * constructs the form, and reads the list straight afterwards, so the listing must be complete by
 * the end of the constructor. One test has an ergometer there, the other none.
 */
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "../ServiceTestSupport.h"
#include "ScriptedServiceUi.h"
#include "service/ui/VariablesForm.h"
#include "support/ui/WidgetShots.h"
#include "support/WaitLimit.h"

namespace {

using namespace std::chrono_literals;

QStringList Rows(const VariablesForm& form) {
    QStringList rows;
    for (int i = 0; i < form.List()->topLevelItemCount(); ++i)
        rows << form.List()->topLevelItem(i)->text(0) + "|" + form.List()->topLevelItem(i)->text(1);
    return rows;
}

TEST(VariablesForm, ListsTheListingOnceAndReleasesOnClose) {
    SimulatedErgometers ports({{3, ProfileAnswering("V11")}});
    ServiceSettings::Instance().SetPort(3);
    ports.At(3).ReplyTo("env", "env\r\nweight=0\r\ncykelk=1.04\r\n>");
    ScriptedServiceUi ui;
    {
        VariablesForm form;
        EXPECT_EQ(Rows(form), QStringList({"weight|0", "cykelk|1.04"}));
        EXPECT_EQ(form.width(), 344);
        for (const auto& shot : widget_shots::ShootAtFontSizes(form, "VariablesForm"))
            EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
        EXPECT_EQ(ports.At(3).CountReceived("env\r"), 1u);
        // Emptied while the form is still open, so that the "servo on" awaited after this block
        // cannot be one received earlier.
        ports.At(3).ClearLog();
    }
    EXPECT_TRUE(ports.At(3).WaitForReceived("servo on\r", kWaitLimit));
    EXPECT_TRUE(ui.shown.empty());
}

TEST(VariablesForm, WithoutErgometerEmptyAndSilent) {
    SimulatedErgometers none;
    ServiceSettings::Instance().SetPort(3);
    ScriptedServiceUi ui;
    VariablesForm form;
    EXPECT_EQ(form.List()->topLevelItemCount(), 0);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(VisibleSplashes().empty());
}

}  // namespace
