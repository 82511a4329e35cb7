// The machine's port list, a file every user of the machine may write: whatever
// it holds, the present adapters get distinct numbers from 1 to 255 that no
// UART holds (an adapter may go without when none is left), and the list as
// written back gives the same numbers again without another change.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "base/Paths.h"
#include "device/MachinePortList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratchFile("SerialPorts.txt", data, size);
    const std::vector<std::string> adapters = {"usb-A-if00-port0", "tty:ttyACM0", "usb-B-if00-port0", "usb-C"};
    const std::set<int> uarts = {1, 2, 4};
    const MachinePortList list(path);

    const auto numbers = list.Numbers(adapters, uarts).numbers;
    std::set<int> used;
    for (const auto& [id, number] : numbers) {
        FUZZ_CHECK(std::find(adapters.begin(), adapters.end(), id) != adapters.end());
        FUZZ_CHECK(number >= 1 && number <= 255);
        FUZZ_CHECK(uarts.count(number) == 0);
        FUZZ_CHECK(used.insert(number).second);
    }

    std::string written;
    FUZZ_CHECK(Paths::ReadFile(path, written));
    FUZZ_CHECK(list.Numbers(adapters, uarts).numbers == numbers);
    std::string again;
    FUZZ_CHECK(Paths::ReadFile(path, again));
    FUZZ_CHECK(again == written);
    return 0;
}
