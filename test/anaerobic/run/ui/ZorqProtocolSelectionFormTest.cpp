// The protocol selection window on a real database file, without serial
// ports: the person's weight in the fields and back, the protocol details,
// the sampling and magnets, reserved protocols, Continue and Close.
#include "anaerobic/run/ui/ZorqProtocolSelectionForm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "anaerobic/link/BikeDataReader.h"
#include "anaerobic/run/SystemFactory.h"
#include "base/FormatSettings.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/anaerobic/IxoTesvalZorqProtocol.h"
#include "support/DataManagerFixture.h"
#include "support/FakeBikeLink.h"
#include "support/FakePortLister.h"
#include "support/RecordingPrompts.h"
#include "support/ScopedFactoryCreators.h"
#include "support/ScopedSettings.h"
#include "support/WaitUntil.h"
#include "support/ui/EventWait.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/WidgetShots.h"

namespace {

// Each test stores its settings and protocols first and then opens the window on them. The window
// is not shown or run as a dialog; the tests call its handlers and read its fields and labels
// directly.
class ZorqSelection : public DataManagerFixture {
protected:
    void SetUp() override {
        DataManagerFixture::SetUp();
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        // The expected texts, such as "7,5 %", are written with a decimal comma, so the separator
        // is fixed here instead of following the system.
        FormatSettings::Process().DecimalSeparator = ',';
        // The value that the window shows as "Default" with one magnet; the port test's 80 RPM
        // counts on it.
        Settings::Instance().SamplingVariable = 2692;
    }
    // Adds a protocol and returns the manager's entry. Weights are kilograms for brake type 0 and
    // percentages of the person's weight for 1.
    CIxoTesvalZorqProtocol& Protocol(const std::string& name, std::vector<double> weights, int brakeType = 0,
                                     const std::string& creator = "Lab") {
        CIxoTesvalZorqProtocol p;
        p.SetName(name);
        p.SetCreator(creator);
        p.BrakeWeights = std::move(weights);
        p.SetBrakeType(brakeType);
        p.SetWorkTime(30);
        p.SetRestTime(60);
        m->AddZorqProtocol(p);
        return m->ZorqProtocols().back();
    }
    void StoreSettings(double kg) {
        CIxoTesvalZorqTestSettings s(eva);
        s.SetPersonWeight(kg);
        s.SetSeatHeight(7);
        // A failed ASSERT in a helper leaves only the helper; the test goes on and fails at its
        // own checks.
        ASSERT_TRUE(m->AddZorqTestSettings(&s));
    }
    std::unique_ptr<TTesvalZorqProtocolSelectionForm> Open() {
        return std::make_unique<TTesvalZorqProtocolSelectionForm>(nullptr, *eva, *m, ports);
    }
    void Select(TTesvalZorqProtocolSelectionForm& window, const std::string& name) {
        const auto found =
            window.ProtocolListView()->findItems(QString::fromStdString(name), Qt::MatchExactly);
        // Exactly one match is needed: with none, front() below would have nothing to return, and
        // with two the choice would be arbitrary.
        ASSERT_EQ(found.size(), 1);
        window.ProtocolListView()->setCurrentItem(found.front());
    }

    // A member, so it exists before SetUp changes the settings.
    ScopedSettings keepSettings;
    // Empty unless a test fills it, so the window normally opens without ports.
    FakePortLister ports;
};

}  // namespace

TEST_F(ZorqSelection, StoredWeightShowsInKilogramsAndHundredsOfGrams) {
    StoreSettings(72.3);
    auto window = Open();
    EXPECT_EQ(window->KgCSpinEdit()->value(), 72);
    EXPECT_EQ(window->GramCSpinEdit()->value(), 300);
    EXPECT_EQ(window->SeatCSpinEdit()->value(), 7);
    Protocol("Any", {7.5});
    // The new window is built before the old one is destroyed, so for a moment both exist. It is
    // opened again because the protocol was added after the first one had been built.
    window = Open();
    Select(*window, "Any");
    window->ContinueBitBtnClick();
    CIxoTesvalZorqTestSettings reread(eva);
    ASSERT_TRUE(m->GetZorqTestSettings(reread));
    EXPECT_DOUBLE_EQ(reread.PersonWeight, 72.3) << "unedited fields keep the stored weight";
}

TEST_F(ZorqSelection, WithoutASettingsRowThePersonsWeightIsShownAndContinueInsertsOne) {
    // The person's weight is in grams, the settings' weight in kilograms. 72850 g is shown as 72
    // kg and 0 g: the part below a kilogram is dropped, not rounded into the gram field.
    eva->SetWeight(72850);
    Protocol("Any", {7.5});
    auto window = Open();
    EXPECT_EQ(window->KgCSpinEdit()->value(), 72);
    EXPECT_EQ(window->GramCSpinEdit()->value(), 0);
    Select(*window, "Any");
    window->ContinueBitBtnClick();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalZorqTestSettings"), 1);
    EXPECT_EQ(window->GetSelectedProtocol()->Name, "Any");
}

TEST_F(ZorqSelection, ThePersonsWeightFollowsOnlyAChangeOfMoreThanHalfAKilogram) {
    const struct {
        int grams;
        int stored;
    } cases[] = {{400, 70000}, {600, 70600}};
    Protocol("Any", {7.5});
    for (const auto& c : cases) {
        // Puts the weight back to 70000 g in the object and the database, so that the second case
        // does not start from the first one's result.
        eva->SetWeight(70000);
        m->UpdatePerson(eva);
        auto window = Open();
        window->KgCSpinEdit()->setValue(70);
        // With 70 kg this makes 70400 g, 400 g off and so ignored, and then 70600 g, 600 g off and
        // so taken over. Both fields are set by hand because the first round's Continue leaves a
        // settings row behind.
        window->GramCSpinEdit()->setValue(c.grams);
        Select(*window, "Any");
        window->ContinueBitBtnClick();
        EXPECT_EQ(eva->Weight, c.stored) << c.grams;
        EXPECT_EQ(Int("SELECT Weight FROM Persons WHERE ID = " + std::to_string(eva->ID)), c.stored)
            << c.grams;
    }
}

TEST_F(ZorqSelection, ProtocolDetailsWithPercentagesInKilogramsOfTheWeightInTheFields) {
    StoreSettings(80.0);
    Protocol("Percent", {7.5, 8}, 1);
    Protocol("Single", {7.5});
    auto window = Open();
    Select(*window, "Percent");
    // 7.5 % of 80 kg is 6.0 kg and 8 % is 6.4 kg. With 60 kg in the field below they become 4.5
    // and 4.8 kg, at once and without selecting the protocol again.
    EXPECT_EQ(window->BrakesLabel()->text().toStdString(), "7,5 % (6,0 kg)  / 8,0 % (6,4 kg) ");
    EXPECT_EQ(window->BoutsLabel()->text(), "2");
    // isHidden tells whether the label itself was hidden. isVisible would be false in either case,
    // as the window is not shown.
    EXPECT_FALSE(window->RestTimeLabel()->isHidden());
    window->KgCSpinEdit()->setValue(60);
    EXPECT_EQ(window->BrakesLabel()->text().toStdString(), "7,5 % (4,5 kg)  / 8,0 % (4,8 kg) ");
    Select(*window, "Single");
    EXPECT_TRUE(window->RestTimeLabel()->isHidden()) << "one bout has no rest";
    window->ProtocolListView()->clearSelection();
    EXPECT_EQ(window->BrakesLabel()->text(), "-");
    EXPECT_FALSE(window->ContinueBitBtn()->isEnabled());
}

TEST_F(ZorqSelection, SamplingAndMagnets) {
    const struct {
        int sampling;
        const char* shown;
        // 449 is shown divided by 10000. It is about a sixth of 2692 (2692 / 449 is 5.996), which
        // gives 6 magnets.
        const char* magnets;
    } cases[] = {{2692, "Default", "1"}, {449, "0,0449", "6"}};
    for (const auto& c : cases) {
        Settings::Instance().SamplingVariable = c.sampling;
        auto window = Open();
        EXPECT_EQ(window->VariableLabel()->text(), c.shown);
        EXPECT_EQ(window->MagnetLabel()->text(), c.magnets);
    }
}

TEST_F(ZorqSelection, AReservedProtocolCanBeChosenButNotEditedOrDeleted) {
    // The creator is what makes a protocol reserved; its name and weights are ordinary.
    Protocol("Builtin", {7.5}, 0, "Tesval");
    auto window = Open();
    Select(*window, "Builtin");
    EXPECT_FALSE(window->EditBitBtn()->isEnabled());
    EXPECT_FALSE(window->DeleteBitBtn()->isEnabled());
    EXPECT_TRUE(window->ContinueBitBtn()->isEnabled());
}

TEST_F(ZorqSelection, DeleteRemovesAnUnusedProtocolAndTheListSortsByNameOrTests) {
    Protocol("beta", {7.5});
    Protocol("Alpha", {7.5});
    auto window = Open();
    window->ProtocolListViewColumnClick(0);
    EXPECT_EQ(window->ProtocolListView()->topLevelItem(0)->text(0), "Alpha") << "letter case aside";
    // A second click on the same column reverses the order.
    window->ProtocolListViewColumnClick(0);
    EXPECT_EQ(window->ProtocolListView()->topLevelItem(0)->text(0), "beta");
    Select(*window, "beta");
    window->DeleteBitBtnClick();
    // The row has to go from the list and the protocol from the manager.
    ASSERT_EQ(window->ProtocolListView()->topLevelItemCount(), 1);
    EXPECT_EQ(m->ZorqProtocols().size(), 1u);
}

TEST_F(ZorqSelection, WithoutPortsItSaysSoAndContinueKeepsTheConfiguredPort) {
    // Set before the window opens, so that a port replaced during opening would show up at the end
    // as well.
    Settings::Instance().SetComPort(4);
    Protocol("Any", {7.5});
    auto window = Open();
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text,
              TextCtrl::Instance().GetText("TesvalZorqProtocolSelectionForm", "_NoComPorts"));
    Select(*window, "Any");
    window->ContinueBitBtnClick();
    EXPECT_EQ(Settings::Instance().GetComPort(), 4);
}

TEST_F(ZorqSelection, CloseLeavesWithoutAProtocol) {
    Protocol("Any", {7.5});
    auto window = Open();
    Select(*window, "Any");
    window->CloseBitBtnClick();
    EXPECT_EQ(window->result(), QDialog::Rejected);
    // A row was selected when the window closed, yet no protocol is handed out and no settings row
    // is written.
    EXPECT_EQ(window->GetSelectedProtocol(), nullptr);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalZorqTestSettings"), 0);
}

TEST_F(ZorqSelection, Screenshots) {
    StoreSettings(80.0);
    Protocol("Percent", {7.5, 8}, 1);
    auto window = Open();
    Select(*window, "Percent");
    for (const auto& shot : widget_shots::ShootAtFontSizes(*window, "zorq-protocol-selection", QSize(0, 640)))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}

TEST_F(ZorqSelection, CreateAndEditRunTheEditorAndTheListShowsTheResult) {
    Protocol("Old", {7.5});
    auto window = Open();
    std::vector<std::string> edited;
    // Takes the place of the editor window. It runs inside the Create and Edit handlers, which
    // refresh the list once it returns; a null protocol means a new one.
    window->SetEditorRunner([&](QWidget*, const CIxoTesvalZorqProtocol* protocol) {
        edited.push_back(protocol ? protocol->Name : "(new)");
        if (!protocol) {
            CIxoTesvalZorqProtocol made;
            made.SetName("Made");
            made.BrakeWeights = {5.0};
            m->AddZorqProtocol(made);
        } else {
            // The protocol arrives as const, so the change is made on a copy and handed to the
            // manager.
            CIxoTesvalZorqProtocol copy = *protocol;
            copy.SetName("Renamed");
            m->UpdateZorqProtocol(copy);
        }
    });
    window->AddBitBtnClick();
    EXPECT_EQ(window->ProtocolListView()->topLevelItemCount(), 2);
    Select(*window, "Old");
    window->EditBitBtnClick();
    EXPECT_EQ(edited, (std::vector<std::string>{"(new)", "Old"}));
    ASSERT_NE(window->GetSelectedProtocol(), nullptr) << "the edited row stays selected";
    EXPECT_EQ(window->GetSelectedProtocol()->Name, "Renamed");
    EXPECT_EQ(window->ProtocolListView()->findItems("Renamed", Qt::MatchExactly).size(), 1);
}

TEST_F(ZorqSelection, ThePortTestShowsWhetherDataArriveAndTheChosenPortIsConfigured) {
    auto line = std::make_shared<FakeBikeLine>();
    SystemFactory::Creators creators = SystemFactory::Instance().GetCreators();
    // The link and the test share one line: what the test feeds is what the window's reader
    // receives.
    creators.bikeInterface = [line] { return std::make_unique<FakeBikeLink>(line); };
    // Must be in place before the window is built, and is declared before it so that it also
    // outlasts it. The same holds for the clock below.
    ScopedFactoryCreators fake(creators);
    ports.ports = {NamedPort("COM3", ""), NamedPort("COM7", "")};
    Settings::Instance().SetComPort(7);
    ManualClock clock;
    TTesvalZorqProtocolSelectionForm window(nullptr, *eva, *m, ports, clock.Get());
    EXPECT_EQ(window.COMComboBox()->currentText(), "COM7");
    Beat(window.PortBeat(), clock, std::chrono::milliseconds(500));
    EXPECT_EQ(window.StatusLabel()->text(), "- - -");
    // Two pulses 11629 ticks apart: 80 rpm on one magnet.
    for (std::uint32_t stamp : {1000u, 1000u + 11629u}) {
        std::vector<std::uint8_t> packet{BikeDataReader::kPulse};
        // Seven groups of four bits, highest first. 1000 is 0x3E8 and is sent as 0 0 0 0 3 14 8.
        for (int shift = 24; shift >= 0; shift -= 4)
            packet.push_back(static_cast<std::uint8_t>((stamp >> shift) & 0xF));
        line->Feed(packet);
    }
    ASSERT_TRUE(WaitUntil([&] { return line->Drained(); }));
    // The reader may still be inside the last packet: look until it counted.
    ASSERT_TRUE(ProcessEventsUntil([&] {
        // The beat is fired by the condition itself, which stops at the first one that shows the
        // speed. The pulses are then used up, so the next beat finds nothing new.
        Beat(window.PortBeat(), clock, std::chrono::milliseconds(500));
        return window.StatusLabel()->text() == "80 RPM";
    }));
    Beat(window.PortBeat(), clock, std::chrono::milliseconds(500));
    EXPECT_EQ(window.StatusLabel()->text(), "- - -") << "nothing new came";
    // The first entry is COM3, and the setting follows without Continue.
    window.COMComboBox()->setCurrentIndex(0);
    EXPECT_EQ(Settings::Instance().GetComPort(), 3) << "the configured port follows the choice at once";
}

TEST_F(ZorqSelection, AnEmptyListSaysSoAndOffersCreate) {
    auto window = Open();
    EXPECT_FALSE(window->EmptyListLabel()->isHidden());
    EXPECT_TRUE(window->AddBitBtn()->isEnabled());
    EXPECT_FALSE(window->ContinueBitBtn()->isEnabled());
    Protocol("First", {7.5});
    // A runner that does nothing: the protocol was added directly, so the row can only appear
    // because the list is read again after the runner returns.
    window->SetEditorRunner([](QWidget*, const CIxoTesvalZorqProtocol*) {});
    window->AddBitBtnClick();
    EXPECT_TRUE(window->EmptyListLabel()->isHidden());
}
