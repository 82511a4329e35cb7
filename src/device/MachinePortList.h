#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The COM numbers of the machine's USB and ACM adapters. The service tool reads
// the same file with code of its own, so a port one program shows as COM4 is
// COM4 in the other; the file stands in for the system's serial-port map that
// the programs of the family read on their original platform.
//
// A line "COMn=identity" per adapter ever seen. An adapter keeps its number
// while others come and go; one seen for the first time takes the lowest number
// from 3 upward that is neither remembered for another adapter nor held by one
// of the machine's own UARTs (a remembered number a UART now holds is given up).
// When a line is read, a number or identity already listed, a blank identity and
// a number outside 1..255 make it void; a UTF-8 byte-order mark before the first
// line is skipped. A file larger than a list of 255 entries can be, one holding
// a NUL byte, and one with text but no line of a list, are no port list: they
// cannot be read, as a folder in the list's place or a file the user may not read.
//
// The main program keeps its own list in the same format, under the same lock,
// where the machine's list cannot be used.
class MachinePortList {
public:
    enum class Use {
        Kept,        // read, and extended where an adapter was new
        NotKept,     // no folder for the list, or one the user may not write in
        Unreadable,  // something stands in the list's place that cannot be read as a list
    };
    struct Numbering {
        std::map<std::string, int> numbers;  // identity -> number
        Use use = Use::Kept;
    };
    // identity -> number
    using Entries = std::map<std::string, int>;

    // `seed` is this program's own older list, which starts the file when it does not exist yet.
    explicit MachinePortList(std::string file, std::string seed = {});

    // The number of each adapter of `adapters` (identities, in the order new
    // ones are numbered), leaving out one for which no number is left.
    // `uartNumbers` belong to the machine's UARTs. New adapters are added to the
    // file under a lock, so programs starting together never give one adapter
    // two numbers. Where the file cannot be kept the numbers follow from it as
    // it is (none when missing or unreadable), as they do in every other program.
    Numbering Numbers(const std::vector<std::string>& adapters, const std::set<int>& uartNumbers) const;

    // The list as read; empty when there is none, nullopt when it cannot be read.
    std::optional<Entries> Read() const;
    // Gives each identity of `numbers` its number, under the lock, dropping the
    // entries of other identities that held one of them; false when the list
    // could not be read or written.
    bool Renumber(const Entries& numbers) const;

    // "SerialPorts.txt" in the folder "Tesval" of the documents shared by every
    // user (Paths::CommonDocumentsFolder()).
    static std::string MachineFile();

private:
    std::string file_;
    std::string seed_;
};
