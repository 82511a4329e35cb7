/*
 * Runs the background search for ergometers against made-up port lists and probes, and against
 * simulated ports. The search lists the ports, probes one after another on its own thread,
 * publishes a pass as four lists of equal length and rests before the next; the tests read these
 * through GetResults while it runs. To stop it, Terminate makes the request and WaitFor then waits
 * for the thread. What a probe captures is declared before the search, so it is destroyed after
 * it, and is atomic or guarded by a mutex, since both threads use it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <limits>
#include <set>

#include "device/AdvancedComSearchThread.h"
#include "device/Bike.h"
#include "device/PortRegistry.h"
#include "device/TesvalFactory.h"
#include "support/FakeInterface.h"
#include "support/SimulatedPort.h"
#include "support/WaitUntil.h"

using namespace std::chrono_literals;

namespace {

class FixedPorts : public SerialPortLister {
public:
    explicit FixedPorts(std::vector<std::string> names) : names_(std::move(names)) {}
    std::vector<SerialPortInfo> List() override {
        std::vector<SerialPortInfo> ports;
        for (const auto& n : names_) ports.push_back({PortRegistry::PortNumber(n), n, "/dev/null", ""});
        return ports;
    }

private:
    std::vector<std::string> names_;
};

// An ergometer that answers from memory; its connection is never opened.
class FakeErgometer : public FakeInterface {
public:
    // The counter, if given, goes up here and down in the destructor, so it tells how many
    // ergometers are held at the moment.
    FakeErgometer(std::string id, int version, bool servoOff, std::atomic<int>* alive = nullptr)
        : FakeInterface(version, servoOff), id_(std::move(id)), alive_(alive) {
        if (alive_) ++*alive_;
    }
    ~FakeErgometer() override {
        if (alive_) --*alive_;
    }
    std::string GetId() override { return id_; }

private:
    std::string id_;
    std::atomic<int>* alive_;
};

// Asks every millisecond for up to 10 seconds and returns the very result it tested, not a later
// one. A pass that found nothing cannot be told from no pass yet; after the time limit the empty
// result goes back and the caller's expectations fail.
DeviceSearchResult FirstNonEmptyResult(const DeviceSearch& search) {
    DeviceSearchResult r;
    WaitUntil(
        [&] {
            r = search.GetResults();
            return !r.ports.empty();
        },
        10s, 1ms);
    return r;
}

}  // namespace

TEST(AdvancedComSearchThread, PublishesTheErgometersFoundInPortOrder) {
    FixedPorts ports({"COM1", "COM3", "COM5"});
    // An ergometer's port must be closed before the next port is opened.
    std::atomic<int> alive{0};
    // Adds up the ergometers still held at the start of each probe; a single one held just once
    // would leave the sum above 0.
    std::atomic<int> openAtProbe{0};
    AdvancedComSearchThread search(ports, [&](const std::string& port) -> std::unique_ptr<TesvalInterface> {
        openAtProbe += alive;
        if (port == "COM3") return std::make_unique<FakeErgometer>("R60E 1V11R2", 11, false, &alive);
        if (port == "COM5") return std::make_unique<FakeErgometer>("\xC5R20\r\nx", 3, true, &alive);
        return nullptr;
    });

    const DeviceSearchResult r = FirstNonEmptyResult(search);
    search.Terminate();
    search.WaitFor();
    EXPECT_EQ(openAtProbe, 0);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(r.ports, (std::vector<std::string>{"COM3", "COM5"}));
    // The reply is Windows-1252; results are UTF-8.
    EXPECT_EQ(r.ids, (std::vector<std::string>{"R60E 1V11R2", "\xC3\x85R20\r\nx"}));
    EXPECT_EQ(r.versions, (std::vector<int>{11, 3}));
    EXPECT_EQ(r.servoOff, (std::vector<bool>{false, true}));
}

TEST(AdvancedComSearchThread, AReaderAlwaysGetsTheFourListsOfOnePass) {
    FixedPorts ports({"COM1", "COM2", "COM3"});
    std::atomic<int> calls{0};
    // Every other pass finds one ergometer instead of three.
    AdvancedComSearchThread search(ports, [&](const std::string& port) -> std::unique_ptr<TesvalInterface> {
        // Three ports make a pass of three calls: 0 to 2 find all, 3 to 5 find COM2 alone, since 3
        // / 3 = 1 is odd, and 6 to 8 find all again.
        const int call = calls++;
        if ((call / 3) % 2 == 1 && port != "COM2") return nullptr;
        return std::make_unique<FakeErgometer>(port, 11, false);
    }, 0ms);

    std::set<size_t> sizes;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Both sizes have to be seen, or the checks would prove nothing about a change from one pass
    // to the next; the deadline ends the loop if one size never shows.
    while (!(sizes.count(1) && sizes.count(3)) && std::chrono::steady_clock::now() < deadline) {
        const DeviceSearchResult r = search.GetResults();
        ASSERT_EQ(r.ids.size(), r.ports.size());
        ASSERT_EQ(r.versions.size(), r.ports.size());
        ASSERT_EQ(r.servoOff.size(), r.ports.size());
        for (size_t k = 0; k < r.ports.size(); ++k) ASSERT_EQ(r.ids[k], r.ports[k]);
        sizes.insert(r.ports.size());
    }
    EXPECT_TRUE(sizes.count(1) && sizes.count(3)) << "the reader should have seen passes of both sizes";
}

TEST(AdvancedComSearchThread, AStopInMidPassPublishesThePortsProbedSoFar) {
    FixedPorts ports({"COM1", "COM2", "COM3"});
    std::mutex mutex;
    std::condition_variable changed;
    bool probingCom2 = false, release = false;
    std::vector<std::string> probed;
    AdvancedComSearchThread search(ports, [&](const std::string& port) -> std::unique_ptr<TesvalInterface> {
        std::unique_lock lock(mutex);
        probed.push_back(port);
        if (port == "COM2") {
            probingCom2 = true;
            changed.notify_all();
            // Holds the search inside its second probe. The wait gives up the mutex, so the test
            // can take it to see probingCom2 and later to set release.
            changed.wait(lock, [&] { return release; });
        }
        return std::make_unique<FakeErgometer>("R60E", 11, false);
    });

    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return probingCom2; }));
    }
    // Called while COM2's probe is still held: Terminate must not wait for the thread, as release
    // is set after it returns.
    search.Terminate();
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    search.WaitFor();

    // COM2's probe was under way at the stop, so it is finished and counted; COM3's is not begun.
    EXPECT_EQ(probed, (std::vector<std::string>{"COM1", "COM2"}));
    EXPECT_EQ(search.GetResults().ports, (std::vector<std::string>{"COM1", "COM2"}));
}

TEST(AdvancedComSearchThread, PassesInQuickSuccessionReuseThePortList) {
    class CountingPorts : public FixedPorts {
    public:
        using FixedPorts::FixedPorts;
        std::vector<SerialPortInfo> List() override {
            ++lists;
            return FixedPorts::List();
        }
        std::atomic<int> lists{0};
    } ports({"COM3"});
    std::mutex mutex;
    std::condition_variable changed;
    int probes = 0;
    AdvancedComSearchThread search(ports, [&](const std::string&) -> std::unique_ptr<TesvalInterface> {
        std::lock_guard lock(mutex);
        ++probes;
        changed.notify_all();
        return nullptr;  // nobody answers, as on a machine without an ergometer
    }, 1ms);
    {
        std::unique_lock lock(mutex);
        // With one port, 50 probes are 50 passes. Fewer than 10 listings are allowed for them
        // below, which leaves room for the list to be renewed now and then.
        ASSERT_TRUE(changed.wait_for(lock, 30s, [&] { return probes >= 50; }));
    }
    search.Terminate();
    search.WaitFor();
    // Listing on every pass would have listed as often as it probed.
    EXPECT_LT(ports.lists.load(), 10);
}

TEST(AdvancedComSearchThread, AProbeThatThrowsEndsTheSearchAndKeepsTheLastPass) {
    FixedPorts ports({"COM4", "COM6"});
    std::atomic<int> calls{0};
    // Probes run COM4, COM6, COM4, COM6 as calls 0 to 3, so the fourth throws. It has been counted
    // by then, hence 4 in the end. An exception leaving a thread's function would end the process,
    // so the search has to catch it.
    AdvancedComSearchThread search(ports, [&](const std::string& port) -> std::unique_ptr<TesvalInterface> {
        // The first pass finds COM4 only; the second throws on COM6.
        if (calls++ == 3) throw std::runtime_error("port gone");
        if (port == "COM6") return nullptr;
        return std::make_unique<FakeErgometer>("R60E", 10, false);
    });

    // The thread ends by itself: no Terminate is needed for WaitFor to return.
    search.WaitFor();
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(search.GetResults().ports, std::vector<std::string>{"COM4"});
}

TEST(AdvancedComSearchThread, AStopEndsTheProbeOfAPortThatNeverFallsSilentAndFreesThePort) {
    ergosim::Profile profile;
    profile.neverSilent = true;
    SimulatedPort port(profile, "COM5");
    // A reply that could run for a minute: only the stop can end this probe early.
    LinkTiming timing = FastLinkTiming();
    // With this and the next line, neither the length nor, for 60 seconds, the time ends the
    // reply.
    timing.replyCap = std::numeric_limits<std::size_t>::max();
    timing.replyLimit = 60s;
    ScopedLinkTiming scoped(timing);
    AdvancedComSearchThread search;
    // Once the query is on the wire the probe is waiting for the reply or reading it, which is
    // where the stop has to reach it.
    ASSERT_TRUE(port.sim.WaitForReceived("id\r", 10s));

    search.Terminate();
    search.WaitFor();
    const std::string wire = port.sim.ReceivedBytes();
    EXPECT_EQ(wire.find("AT\r\n"), std::string::npos) << "the probe went on after the stop";
    EXPECT_EQ(port.sim.CountReceived("id\r"), 1u);
    EXPECT_TRUE(search.GetResults().ports.empty());
    ComPortConnection again;
    EXPECT_TRUE(again.OpenCom(port.name));
}

TEST(AdvancedComSearchThread, FindsTheSimulatedErgometerThroughTheRegistryAndSwitchesItsServoOn) {
    ergosim::Profile profile;
    profile.id = "R60E 1V11R2";
    SimulatedPort port(profile, "COM5");
    // Without arguments the search uses its own port list and probe, so this runs the whole path
    // down to the bytes on the simulated port.
    AdvancedComSearchThread search;

    const DeviceSearchResult r = FirstNonEmptyResult(search);
    search.Terminate();
    search.WaitFor();
    EXPECT_EQ(r.ports, std::vector<std::string>{"COM5"});
    EXPECT_EQ(r.ids, std::vector<std::string>{"R60E 1V11R2"});
    EXPECT_EQ(r.versions, std::vector<int>{11});
    EXPECT_NE(port.sim.ReceivedBytes().find("servo on\r"), std::string::npos);
}

TEST(AdvancedComSearchThread, AStopDuringTheRestBetweenPassesEndsTheSearchAtOnce) {
    FixedPorts ports({"COM1"});
    std::atomic<int> probes{0};
    // A rest no test would wait out: the stop must end it.
    AdvancedComSearchThread search(ports, [&](const std::string&) -> std::unique_ptr<TesvalInterface> {
        ++probes;
        return std::make_unique<FakeErgometer>("R60E", 11, false);
    }, std::chrono::hours(1));
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The pass must be published before the stop, so that Terminate falls into the hour's rest and
    // not into the pass.
    while (search.GetResults().ports.empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(search.GetResults().ports, std::vector<std::string>{"COM1"});
    search.Terminate();
    search.WaitFor();
    EXPECT_EQ(probes.load(), 1) << "one pass, then the rest until the stop";
}

TEST(AdvancedComSearchThread, APortAnErgometerHoldsIsSkippedWithoutAByteWhileTheNextIsFound) {
    SimulatedPorts ports(2);
    const std::unique_ptr<Bike> held = TesvalFactory::Instance().GetBike(true, ports.Name(0)).link;
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(held->Connected);
    // Making the connection may have asked for the identity already, so the search is measured
    // against this count and not against 0.
    const size_t identityQueries = ports.At(0).CountReceived("id\r");

    // Ports are probed in order, so a pass that found the second has been past the first.
    AdvancedComSearchThread search;
    const DeviceSearchResult r = FirstNonEmptyResult(search);
    search.Terminate();
    search.WaitFor();
    EXPECT_EQ(r.ports, std::vector<std::string>{ports.Name(1)});
    EXPECT_EQ(ports.At(0).CountReceived("id\r"), identityQueries) << "the search probed the held port";
    EXPECT_TRUE(held->Connected);
}
