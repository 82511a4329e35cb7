#include <gtest/gtest.h>

#include "device/DataPacket.h"
#include "device/LibUsbFrameSource.h"
#include "device/SocketFrameSource.h"
#include "ergosim/FrameServer.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

using namespace std::chrono_literals;

namespace {

// Reads until a frame arrives (empty reads in between); false when a read fails or nothing comes.
bool ReadFrame(UsbFrameSource& source, UsbFrameSource::Buffer& buffer, std::size_t& length) {
    for (int tries = 0; tries < 100; ++tries) {
        if (!source.Read(buffer, length)) return false;
        if (length > 0) return true;
    }
    return false;
}

class FrameSocket : public ::testing::Test {
protected:
    void Connect() {
        ASSERT_EQ(source.Open(0), UsbFrameSource::OpenResult::Opened);
        ASSERT_TRUE(server.WaitForProgram(5s));
    }

    ergosim::FrameServer server;
    SocketFrameSource source{server.SocketPath()};
    UsbFrameSource::Buffer buffer{};
    std::size_t length = 0;
};

}  // namespace

TEST_F(FrameSocket, ItsFramesDecodeToWhatTheSimulatedErgometerSent) {
    Connect();
    ergosim::R40Reading reading;
    reading.kind = 2;
    reading.female = true;
    reading.workloadTenths = 875;
    reading.heartRate = 131;
    reading.kcalTenths = 459;
    reading.second = 61;
    ASSERT_TRUE(server.Send(reading));
    ASSERT_TRUE(ReadFrame(source, buffer, length));
    ASSERT_EQ(length, 31u);
    dataPacket packet;
    ASSERT_TRUE(DecodeFrame(buffer.data(), length, packet));
    EXPECT_EQ(packet.testKind, "Manual");
    EXPECT_EQ(packet.sex, 'F');
    EXPECT_EQ(packet.workload, 87.5f);
    EXPECT_EQ(packet.heartRate, 131);
    EXPECT_EQ(packet.kcal, 45.9f);
    EXPECT_EQ(TestSeconds(packet), 61);

    EXPECT_TRUE(source.Read(buffer, length)) << "nothing sent: an empty read, not a failure";
    EXPECT_EQ(length, 0u);
}

TEST_F(FrameSocket, FaultyFramesArriveAsTheFaultsMadeThem) {
    Connect();
    server.CorruptNext(1);
    ASSERT_TRUE(server.Send({}));
    ASSERT_TRUE(ReadFrame(source, buffer, length));
    EXPECT_FALSE(usb_frame::HasValidCheckByte(buffer.data(), length));
    server.ShortenNext(1);
    ASSERT_TRUE(server.Send({}));
    ASSERT_TRUE(ReadFrame(source, buffer, length));
    EXPECT_EQ(length, 30u);
    EXPECT_TRUE(usb_frame::HasValidCheckByte(buffer.data(), length));
}

TEST_F(FrameSocket, AnUnpluggedPeerFailsTheReadAndIsAttachedAgainOnceItIsBack) {
    Connect();
    server.Unplug();
    EXPECT_FALSE(source.Read(buffer, length));
    source.Close();
    EXPECT_EQ(source.TakeEvent(), UsbFrameSource::kNoEvent);
    EXPECT_EQ(source.Open(0), UsbFrameSource::OpenResult::NoDevice);

    server.Replug();
    ASSERT_TRUE(WaitUntil([&] { return source.TakeEvent() == UsbFrameSource::kAttached; }));
    EXPECT_EQ(source.TakeEvent(), UsbFrameSource::kNoEvent) << "one event per arrival";
    Connect();
    ASSERT_TRUE(server.Send({}));
    EXPECT_TRUE(ReadFrame(source, buffer, length));
}

TEST_F(FrameSocket, APlayedScriptSendsOneFramePerSecondUntilItFallsSilent) {
    Connect();
    ergosim::R40Script script;
    script.heartRate = {{0ms, 100}, {2s, 120}};
    server.Play(script, 5ms, 3);
    std::vector<std::pair<int, int>> got;  // second, heart rate
    while (got.size() < 4 && ReadFrame(source, buffer, length)) {
        dataPacket packet;
        ASSERT_TRUE(DecodeFrame(buffer.data(), length, packet));
        got.emplace_back(TestSeconds(packet), packet.heartRate);
    }
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{0, 100}, {1, 100}, {2, 120}, {3, 120}}));
    ASSERT_TRUE(WaitUntil([&] { return !server.Playing(); }));
    EXPECT_EQ(server.FramesSent(), 4);
}

TEST(LibUsbFrameSource, WithoutConfiguredIdsThereIsNoDevice) {
    LibUsbFrameSource source(LibUsbFrameSource::DeviceIds{});
    EXPECT_EQ(source.Open(0), UsbFrameSource::OpenResult::NoDevice);
    EXPECT_EQ(source.TakeEvent(), UsbFrameSource::kNoEvent);
    UsbFrameSource::Buffer buffer{};
    std::size_t length = 0;
    EXPECT_FALSE(source.Read(buffer, length));
}

TEST(LibUsbFrameSource, ReadsItsIdsFromTheUsbSectionOfTheSettingsFile) {
    using Ids = LibUsbFrameSource::DeviceIds;
    const struct {
        const char* file;
        Ids ids;
        bool configured;
    } cases[] = {
        {"[USB]\nVendorId=0x1A86\nProductId=0x5512\nInterface=1\nEndpoint=0x82\n",
         {0x1A86, 0x5512, 1, 0x82},
         true},
        {"[usb]\nvendorid=6790\nproductid=21778\nendpoint=130\n", {6790, 21778, 0, 130}, true},
        {"[USB]\nVendorId=0x1A86\nProductId=0\nEndpoint=0x82\n", {0x1A86, 0, 0, 0x82}, false},
        {"[USB]\nVendorId=12ab\nProductId=-3\nEndpoint=0x\n", {0, 0, 0, 0}, false},
        {"[Settings]\nVendorId=0x1A86\n", {0, 0, 0, 0}, false},
    };
    TempDir dir;
    for (const auto& c : cases) {
        WriteFileBytes(dir.File("Settings.ini"), c.file);
        const Ids ids = Ids::FromSettingsFile(dir.File("Settings.ini"));
        EXPECT_EQ(ids.vendorId, c.ids.vendorId) << c.file;
        EXPECT_EQ(ids.productId, c.ids.productId) << c.file;
        EXPECT_EQ(ids.interfaceNumber, c.ids.interfaceNumber) << c.file;
        EXPECT_EQ(ids.endpoint, c.ids.endpoint) << c.file;
        EXPECT_EQ(ids.Configured(), c.configured) << c.file;
    }
}
