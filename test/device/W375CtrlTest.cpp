#include <gtest/gtest.h>

#include <memory>

#include "config/TextCtrl.h"
#include "device/W375_Ctrl.h"
#include "ergosim/FrameServer.h"
#include "support/ScriptedFrameSource.h"
#include "support/TempDir.h"
#include "support/ThreadEvents.h"
#include "support/WaitUntil.h"

using namespace std::chrono_literals;

namespace {

// What the reader handed out: a packet (its test second) or a status.
struct Handed {
    bool packet = false;
    int second = -1;
    std::string status;
    friend bool operator==(const Handed&, const Handed&) = default;
};

std::ostream& operator<<(std::ostream& out, const Handed& h) {
    return h.packet ? out << "packet " << h.second << " (" << h.status << ")" : out << "status " << h.status;
}

std::vector<std::uint8_t> FrameAt(int second) {
    ergosim::R40Reading reading;
    reading.workloadTenths = 1500;
    reading.heartRate = 130;
    reading.second = second;
    return ergosim::FrameServer::Encode(reading);
}

// The frame with its check byte made right again after a change.
std::vector<std::uint8_t> Sealed(std::vector<std::uint8_t> frame) {
    std::uint8_t sum = 0;
    for (size_t i = 0; i + 1 < frame.size(); ++i) sum ^= frame[i];
    if (!frame.empty()) frame.back() = sum;
    return frame;
}

class UsbReader : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        reader = std::make_unique<W375_Ctrl>(std::make_unique<ScriptedFrameSource>(script));
    }

    static std::string Text(const char* key) { return TextCtrl::Instance().GetText("w375ctrl", key); }
    static Handed Packet(int second) { return {true, second, Text("_UsbReading")}; }
    static Handed Status(const char* key) { return {false, -1, Text(key)}; }

    void Start() {
        ASSERT_TRUE(reader->OpenDevice(0));
        reader->Start(
            [this](dataPacket p, std::string status) {
                log.Handler()({true, TestSeconds(p), status});
            },
            [this](std::string status) {
                log.Handler()({false, -1, status});
            });
    }
    // Stops the reader once the script is played, so everything it did is in the log.
    std::vector<Handed> AfterPlaying() {
        EXPECT_TRUE(WaitUntil([this] { return script->Played(); }));
        reader->Stop();
        return log.Events();
    }

    std::shared_ptr<FrameScript> script = std::make_shared<FrameScript>();
    std::unique_ptr<W375_Ctrl> reader;
    ThreadEvents<Handed> log;
};

}  // namespace

TEST_F(UsbReader, OpeningAnswersWithTheStatusOfWhatItFound) {
    using Answer = FrameScript::OpenAnswer;
    const struct {
        Answer answer;
        bool opened;
        const char* status;
    } cases[] = {
        {Answer::Opened, true, "_UsbReady"},
        {Answer::NoDevice, false, "_UsbNotConnected"},
        {Answer::Unusable, false, "_UsbClosed"},
    };
    for (const auto& c : cases) {
        script->AnswerNextOpen(c.answer);
        EXPECT_EQ(reader->OpenDevice(0), c.opened) << c.status;
        EXPECT_EQ(reader->Status(), Text(c.status));
        EXPECT_EQ(reader->DevicePresent(), c.opened) << c.status;
    }
    script->AnswerNextOpen(Answer::Throw);
    try {
        reader->OpenDevice(0);
        ADD_FAILURE() << "no error";
    } catch (const W375_Ctrl::EInitializing& e) {
        EXPECT_EQ(e.what(), Text("_ErrorInitializing"));
    }
}

TEST_F(UsbReader, HandsOnEveryFrameItCanTrustWithTheStatusOfThatMoment) {
    auto corrupt = FrameAt(3);
    corrupt.back() ^= 0x40;
    auto shortFrame = FrameAt(4);
    shortFrame.resize(30);
    auto noTime = FrameAt(5);
    noTime[28] = 59, noTime[29] = 60;

    script->Frame(FrameAt(1));
    script->Frame(corrupt);
    script->Frame(Sealed(shortFrame));
    script->Frame(Sealed(noTime));
    script->Frame(FrameAt(6));
    Start();
    EXPECT_EQ(AfterPlaying(), (std::vector<Handed>{Packet(1), Packet(6)}));
}

TEST_F(UsbReader, SaysItIsWaitingOnceAfterMoreThanFiftyEmptyReads) {
    script->EmptyReads(51);
    script->Frame(FrameAt(10));
    script->EmptyReads(51);
    script->Frame(FrameAt(11));
    script->EmptyReads(52 + 20);
    script->Frame(FrameAt(12));
    Start();
    EXPECT_EQ(AfterPlaying(),
              (std::vector<Handed>{Packet(10), Packet(11), Status("_UsbWaiting"), Packet(12)}));
}

TEST_F(UsbReader, AFrameWhoseTimeCannotBeFormedStillCountsAsData) {
    auto noTime = FrameAt(5);
    noTime[23] = 24;
    script->EmptyReads(51);
    script->Frame(Sealed(noTime));
    script->EmptyReads(51);
    script->Frame(FrameAt(20));
    Start();
    EXPECT_EQ(AfterPlaying(), (std::vector<Handed>{Packet(20)}));
}

TEST_F(UsbReader, ARemovedDeviceIsReadAgainOnItsOpenHandleWhenItComesBack) {
    script->Frame(FrameAt(1));
    script->DeviceEvent(5);  // no event the reader knows
    script->Frame(FrameAt(2));
    script->DeviceEvent(UsbFrameSource::kRemoved);
    Start();
    ASSERT_TRUE(log.WaitForCount(3));
    ASSERT_TRUE(WaitUntil([&] { return script->Idles() >= 3; }));
    script->DeviceEvent(UsbFrameSource::kAttached);
    script->Frame(FrameAt(3));
    EXPECT_EQ(AfterPlaying(),
              (std::vector<Handed>{Packet(1), Packet(2), Status("_UsbNotConnected"), Packet(3)}));
    EXPECT_EQ(script->Opens(), 1);
}

TEST_F(UsbReader, AFailedReadClosesTheDeviceUntilItIsAttachedAgainAndReopened) {
    script->Frame(FrameAt(1));
    script->FailRead();
    Start();
    ASSERT_TRUE(WaitUntil([&] { return script->Idles() >= 5; }));
    const int closes = script->Closes();
    script->DeviceEvent(UsbFrameSource::kAttached);
    script->Frame(FrameAt(2));
    EXPECT_EQ(AfterPlaying(), (std::vector<Handed>{Packet(1), Status("_UsbNotConnected"),
                                                   Status("_UsbReinitializing"), Packet(2)}));
    EXPECT_EQ(script->Opens(), 2);
    EXPECT_GE(closes, 1);
    for (auto pause : script->IdlePauses()) EXPECT_EQ(pause, W375_Ctrl::kIdlePause);
}
