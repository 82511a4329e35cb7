#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

// The COM numbers of the machine's USB and ACM adapters, in one file of the
// machine that the main program reads and extends as well (with code of its
// own), so a port the tool shows as COM4 is the port the main program opens as
// COM4. It stands in for the serial-port map of the Windows platform.
//
// A line "COMn=identity" per adapter ever seen. An adapter keeps its number
// while others come and go; one seen for the first time takes the lowest number
// from 3 upward that is neither remembered for another adapter nor held by one
// of the machine's own UARTs (a remembered number a UART now holds is given up).
// A line whose number or identity is already listed, whose identity is blank or
// whose number lies outside 1..255 is void; a UTF-8 byte-order mark before the
// first line is skipped. A file longer than a list of 255 entries can be, one
// holding a NUL byte and one with text but not one line of a list cannot be
// read as a list, no more than a folder in its place or a file the user may not read.
class MachinePortList {
public:
    // The highest number the list gives, and the highest $TESVAL_PORTS names.
    static constexpr int kLastPort = 255;

    struct Numbering {
        std::map<std::string, int> numbers;  // identity -> number
        // Why something that is no readable list stands in the list's place
        // ("you may not read it", "it is not text"...); empty when the list could be read or is missing.
        std::string unreadable;
    };

    explicit MachinePortList(std::string file);

    // The number of each adapter of `adapters` (identities, in the order new
    // ones are numbered), leaving out one for which no number is left.
    // `uartNumbers` belong to the machine's UARTs. New adapters are added to the
    // file under a lock, so programs starting together never give one adapter
    // two numbers. Where the file cannot be written the numbers follow from it
    // as it is (none when missing or unreadable), as they do in the main program.
    Numbering Numbers(const std::vector<std::string>& adapters, const std::set<int>& uartNumbers) const;

    // "Tesval/SerialPorts.txt" in the documents every user of the machine shares:
    // $TESVAL_COMMON_DOCUMENTS_DIR, else $TESVAL_SETTINGS_ROOT, else "/srv/".
    static std::string MachineFile();

private:
    std::string file_;
};
