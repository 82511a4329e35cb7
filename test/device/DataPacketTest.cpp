/*
 * Builds ergometer frames byte by byte and checks what DecodeFrame makes of them, which frames it
 * refuses, and which decoded packets count as a reading. Each frame starts from the same thirty
 * data bytes; a test changes a few of them and the check byte is added last. Several tests decode
 * repeatedly into one packet on purpose, because a refused frame must leave it alone and an
 * unknown kind byte keeps the earlier kind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/DateTime.h"
#include "device/DataPacket.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Thirty data bytes of a woman's Astrand test at 50 W and 120 bpm, 0:30 into the test.
Bytes Data() {
    // Words stand low byte first: bytes 3 and 4 give 0x012C = 300 for wordA, bytes 11 and 12 give
    // 0x01F4 = 500 tenths, so 50.0 W. Byte 13 is the heart rate, 0x78 = 120, and byte 14 holds 50
    // tenths for 5.0 kcal.
    return {0x00, 0x00, 0x00, 0x2C, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0xF4, 0x01, 0x78, 0x32,
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x0B, 0x0C, 0x01, 0x02, 0x00, 0x1E};
}

// The check byte is the XOR of all bytes before it, so a whole valid frame XORs to zero. For the
// unchanged data it is 0x83.
Bytes WithCheckByte(Bytes bytes) {
    std::uint8_t sum = 0;
    for (auto b : bytes) sum ^= b;
    bytes.push_back(sum);
    return bytes;
}

// The change is applied before the check byte is computed, so an altered frame still passes that
// check and a refusal must come from its contents.
Bytes Frame(const std::function<void(Bytes&)>& change = {}) {
    Bytes data = Data();
    if (change) change(data);
    return WithCheckByte(data);
}

bool Decode(const Bytes& frame, dataPacket& packet) {
    return DecodeFrame(frame.data(), frame.size(), packet);
}

}  // namespace

TEST(DataPacket, DecodesEveryFieldFromItsPosition) {
    dataPacket p;
    ASSERT_TRUE(Decode(Frame(), p));
    EXPECT_EQ(p.wordBFlag, 0);
    EXPECT_EQ(p.sex, 'F');
    EXPECT_EQ(p.testKind, "Astrand");
    EXPECT_EQ(p.workload, 50.0f);
    EXPECT_EQ(p.heartRate, 120);
    EXPECT_EQ(p.kcal, 5.0f);
    EXPECT_EQ(p.wordA, 300);
    EXPECT_EQ(p.wordB, 0);
    EXPECT_EQ(p.timeText, " 10 : 11 : 12 , 1 / 2 ");
    EXPECT_EQ(p.time, DateTime::EncodeTime(10, 11, 12));
    EXPECT_EQ(p.testTimeText, " 0 : 30");
    EXPECT_EQ(TestSeconds(p), 30);

    ASSERT_TRUE(Decode(Frame([](Bytes& b) {
                           b[9] = 0;
                           b[16] = 0x0B, b[17] = 0x01;  // 267 tenths
                           b[18] = 7;
                           // Four bytes, lowest first, with the top bit set: the result must come
                           // out as a negative 32-bit number.
                           b[19] = 0x01, b[20] = 0x02, b[21] = 0x03, b[22] = 0x84;
                       }),
                       p));
    EXPECT_EQ(p.sex, 'M');
    EXPECT_EQ(p.extraTenths1, 26.7f);
    EXPECT_EQ(p.extraTenths2, 0.7f);
    EXPECT_EQ(p.extraLong, static_cast<std::int32_t>(0x84030201u));
}

TEST(DataPacket, ByteFourChoosesWhereTheSecondWordComesFrom) {
    dataPacket p;
    // With byte 4 zero the word comes from bytes 5 and 6, and the 9 in byte 7 must not show.
    // Below, byte 4 keeps its 1, so bytes 7 and 8 give 0x0109 and the 7 in byte 5 is ignored.
    ASSERT_TRUE(Decode(Frame([](Bytes& b) { b[4] = 0, b[5] = 0x07, b[6] = 0x00, b[7] = 0x09; }), p));
    EXPECT_EQ(p.wordBFlag, 1);
    EXPECT_EQ(p.wordB, 7);
    ASSERT_TRUE(Decode(Frame([](Bytes& b) { b[5] = 0x07, b[7] = 0x09, b[8] = 0x01; }), p));
    EXPECT_EQ(p.wordBFlag, 0);
    EXPECT_EQ(p.wordB, 0x109);
}

TEST(DataPacket, SixtySecondsCarryIntoTheMinuteWhileTheTextsShowTheBytes) {
    dataPacket p;
    ASSERT_TRUE(Decode(Frame([](Bytes& b) { b[28] = 2, b[29] = 60, b[24] = 11, b[25] = 75; }), p));
    EXPECT_EQ(TestSeconds(p), 180);
    EXPECT_EQ(p.testTimeText, " 2 : 60");
    // Seconds past 59 become the start of the next minute: 10:11:75 gives 10:12:00, not 10:12:15.
    EXPECT_EQ(p.time, DateTime::EncodeTime(10, 12, 0));
    EXPECT_EQ(p.timeText, " 10 : 11 : 75 , 1 / 2 ");
}

TEST(DataPacket, DropsFramesItCannotTrustAndKeepsThePacketAsItWas) {
    const struct {
        const char* what;
        Bytes frame;
    } cases[] = {
        {"test time 59:60 has no minute to carry into", Frame([](Bytes& b) { b[28] = 59, b[29] = 60; })},
        {"hour 24", Frame([](Bytes& b) { b[23] = 24; })},
        {"23:59:60 carries into minute 60", Frame([](Bytes& b) { b[23] = 23, b[24] = 59, b[25] = 60; })},
        {"wrong check byte",
         [] {
             // The bit is flipped after the check byte was computed, so the data itself stays
             // valid.
             Bytes f = Frame();
             f.back() ^= 0x01;
             return f;
         }()},
        {"one byte 00 (its check byte holds)", Bytes{0x00}},
        {"30 bytes whose last is their check byte",
         [] {
             // 29 data bytes and a correct check byte make 30, one short of a full frame, so only
             // the length can give it away.
             Bytes first29 = Data();
             first29.resize(29);
             return WithCheckByte(first29);
         }()},
        {"nothing", Bytes{}},
    };
    for (const auto& c : cases) {
        dataPacket p;
        // Kind 1 fills the packet with YMCA, while the refused frames built on the full data carry
        // kind 0; a decoder that wrote before refusing would show up as Astrand.
        ASSERT_TRUE(Decode(Frame([](Bytes& b) { b[10] = 1; }), p));
        const dataPacket before = p;
        EXPECT_FALSE(Decode(c.frame, p)) << c.what;
        EXPECT_EQ(p.testKind, before.testKind) << c.what;
        EXPECT_EQ(p.heartRate, before.heartRate) << c.what;
        EXPECT_EQ(p.testTime, before.testTime) << c.what;
    }
    // The lone 00 passes the check byte test, so its refusal above must rest on the length.
    EXPECT_TRUE(usb_frame::HasValidCheckByte(Bytes{0x00}.data(), 1));
}

TEST(DataPacket, TheCheckByteIsTheLastOfTheFrameWhateverItsLength) {
    Bytes longer = Data();
    // The padding puts 0x5A at index 30, where a 31-byte frame has its check byte 0x83; a decoder
    // looking there would refuse this frame.
    longer.resize(64, 0x5A);
    dataPacket p;
    ASSERT_TRUE(Decode(WithCheckByte(longer), p));
    EXPECT_EQ(p.heartRate, 120);
    EXPECT_EQ(TestSeconds(p), 30);
}

TEST(DataPacket, AnUnknownKindByteKeepsTheKindOfTheFrameBefore) {
    dataPacket p;
    ASSERT_TRUE(Decode(Frame([](Bytes& b) { b[10] = 7; }), p));
    EXPECT_EQ(p.testKind, "") << "no kind known yet";
    // The order matters, as all rows go into the same packet: 7 follows Astrand and 255 follows
    // CALC O2, and each must keep that kind.
    const std::pair<int, const char*> kinds[] = {{0, "Astrand"}, {7, "Astrand"}, {1, "YMCA"},
                                                 {2, "Manual"},  {3, "CALC O2"}, {255, "CALC O2"}};
    for (const auto& [byte, kind] : kinds) {
        ASSERT_TRUE(Decode(Frame([byte = byte](Bytes& b) { b[10] = static_cast<std::uint8_t>(byte); }), p));
        EXPECT_EQ(p.testKind, kind) << byte;
    }
}

TEST(DataPacket, AFrameHoldsAReadingOnlyWithValuesTheErgometerCanReport) {
    const struct {
        std::uint8_t heartRate;
        std::uint16_t workloadTenths;
        bool reading;
    } cases[] = {
        {120, 500, true},    {0, 0, true},  // no belt, no load
        {250, 25000, true},                 // the highest values: 250 bpm, 2500.0 W
        {251, 500, false},                  // above any heart rate
        {255, 500, false},                  // the heart rate's no-value pattern
        {120, 25001, false},                // 2500.1 W: above any power a person produces
        {120, 30000, false},                // 3000 W
        {120, 65534, false},                // 6553.4 W: a damaged no-value pattern
        {120, 65535, false},                // 6553.5 W: the workload's no-value pattern
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.heartRate) + " bpm, " + std::to_string(c.workloadTenths) + " tenths");
        dataPacket p;
        // Decoding must succeed for every row, even 255 bpm or 6553.5 W; only HoldsReading judges
        // the values.
        ASSERT_TRUE(Decode(Frame([&](Bytes& b) {
                               b[11] = static_cast<std::uint8_t>(c.workloadTenths & 0xFF);
                               b[12] = static_cast<std::uint8_t>(c.workloadTenths >> 8);
                               b[13] = c.heartRate;
                           }),
                           p));
        EXPECT_EQ(usb_frame::HoldsReading(p), c.reading);
    }
}
