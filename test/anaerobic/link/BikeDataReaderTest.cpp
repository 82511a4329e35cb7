/*
 * Feeds fixed byte sequences to the reader and compares what every step returns with what the
 * attached observers hear. A packet is one start byte, 0x80 for a pulse, 0xE0 for a beat or 0xC0
 * for an event, and seven bytes of four bits each, highest first. A step returns true for a whole
 * packet and false for a skipped byte or a broken packet. The later tests cover the order of
 * observers, detaching, and a step taken from inside a notification.
 */
#include <gtest/gtest.h>

#include <functional>

#include "anaerobic/link/BikeDataReader.h"
#include "anaerobic/link/RecordingObserver.h"
#include "support/ByteVectorLink.h"

namespace {

// Owns a reader over a byte vector. The reader owns the link, and the plain pointer kept beside it
// lets a test ask whether bytes are left; it is valid as long as the reader lives.
struct ReaderOver {
    explicit ReaderOver(std::vector<std::uint8_t> bytes) {
        auto owned = std::make_unique<ByteVectorLink>(std::move(bytes));
        link = owned.get();
        reader = std::make_unique<BikeDataReader>(std::move(owned));
    }
    // Steps until the bytes are used up: the result of every step.
    std::vector<bool> StepAll() {
        // Each step uses up at least one byte, broken packets included, so the loop ends.
        std::vector<bool> results;
        while (!link->AtEnd()) results.push_back(reader->ReadStep());
        return results;
    }
    ByteVectorLink* link;
    std::unique_ptr<BikeDataReader> reader;
};

}  // namespace

TEST(BikeDataReader, DecodesEachKindOfPacketAndResynchronisesAfterABrokenOne) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::vector<bool> steps;
        std::vector<std::string> heard;
    };
    // The pulse's seven values 0, 0, 0, 1, 0, 0, 0 give 1 x 16 x 16 x 16 = 4096; seven times 15
    // gives the largest stamp, 2^28 - 1. In the noise case 0x20 does not fit in four bits, so it
    // ends the packet begun by 0x80.
    const Case cases[] = {
        {"pulse", {0x80, 0, 0, 0, 1, 0, 0, 0}, {true}, {"o pulse 4096"}},
        {"beat, every bit set", {0xE0, 15, 15, 15, 15, 15, 15, 15}, {true}, {"o beat 268435455"}},
        {"start event", {0xC0, 0, 0, 0, 0, 0, 0, 0}, {true}, {"o event 0"}},
        // The second start byte breaks the first packet and is consumed with it,
        // so the zeros after it are skipped one by one: both packets are lost.
        {"start byte inside a packet",
         {0x80, 1, 2, 0x80, 0, 0, 0, 0, 0, 0, 0},
         {false, false, false, false, false, false, false, false},
         {}},
        {"lone byte that starts nothing", {0x55}, {false}, {}},
        {"noise, a broken packet, then a whole one",
         {0x01, 0x80, 3, 0x20, 0x80, 0, 0, 0, 0, 0, 0, 2},
         {false, false, true},
         {"o pulse 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> heard;
        RecordingObserver observer("o", heard);
        ReaderOver r(c.bytes);
        r.reader->Attach(observer);
        EXPECT_EQ(r.StepAll(), c.steps);
        EXPECT_EQ(heard, c.heard);
    }
}

TEST(BikeDataReader, TellsObserversInAttachmentOrderWithDuplicatesUntilDetached) {
    std::vector<std::string> heard;
    RecordingObserver a("a", heard), b("b", heard);
    ReaderOver r({0x80, 0, 0, 0, 1, 0, 0, 0, 0xE0, 0, 0, 0, 0, 0, 0, 7});
    r.reader->Attach(a);
    r.reader->Attach(b);
    r.reader->Attach(a);
    r.reader->Detach(b);
    // Attached anew, b goes to the end, behind both entries of a.
    r.reader->Attach(b);
    EXPECT_TRUE(r.reader->ReadStep());
    EXPECT_EQ(heard, (std::vector<std::string>{"a pulse 4096", "a pulse 4096", "b pulse 4096"}));

    heard.clear();
    r.reader->Detach(a);  // every occurrence
    EXPECT_TRUE(r.reader->ReadStep());
    EXPECT_EQ(heard, (std::vector<std::string>{"b beat 7"}));
}

TEST(BikeDataReader, AWholePacketCountsWithoutObservers) {
    ReaderOver r({0xC0, 0, 0, 0, 0, 0, 0, 9});
    EXPECT_TRUE(r.reader->ReadStep());
}

TEST(BikeDataReader, AnObserverThatStepsTheReaderDoesNotCutShortTheWalkItIsIn) {
    std::vector<std::string> heard;
    ReaderOver r({0x80, 0, 0, 0, 0, 0, 0, 1, 0x80, 0, 0, 0, 0, 0, 0, 2});

    class Stepping : public RecordingObserver {
    public:
        Stepping(std::vector<std::string>& heard, BikeDataReader& reader)
            : RecordingObserver("s", heard), reader_(reader) {}
        void OnPulse(int timeStamp) override {
            RecordingObserver::OnPulse(timeStamp);
            // The check for stamp 1 stops the nesting after one level. The inner step tells both
            // observers the 2 before the outer walk goes on to t with the 1.
            if (timeStamp == 1) reader_.ReadStep();
        }

    private:
        BikeDataReader& reader_;
    } stepping(heard, *r.reader);
    RecordingObserver last("t", heard);
    r.reader->Attach(stepping);
    r.reader->Attach(last);

    EXPECT_TRUE(r.reader->ReadStep());
    EXPECT_EQ(heard, (std::vector<std::string>{"s pulse 1", "s pulse 2", "t pulse 2", "t pulse 1"}));
}
