#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The COM numbers of the machine's USB and ACM adapters. The service tool reads
// the same file with code of its own, so a port one program shows as COM4 is
// COM4 in the other; the file stands in for the serial-port map that the
// programs of the family read on Windows.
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
// for the adapters the machine's list does not hold where that list cannot be kept.
class MachinePortList {
public:
    enum class Use {
        Kept,            // read, and extended where an adapter was new
        NoFolder,        // no folder for the list
        FolderReadOnly,  // a folder the user may not write in
        NotReplaced,     // the list (or its lock) could not be replaced: see `fault`
        Unreadable,      // something stands in the list's place that cannot be read as a list: see `fault`
    };
    // Why a list could not be read or replaced.
    enum class Fault {
        None,
        NoPermission,      // the user may not read it
        Folder,            // a folder stands in its place
        NotText,           // it holds a NUL byte
        NoListLine,        // text without a single line of a list
        TooLarge,          // more bytes than any list can hold
        AnotherUsersList,  // it belongs to another user, in a folder with the sticky bit
        System,            // the system's error `systemError`
    };
    // identity -> number
    using Entries = std::map<std::string, int>;
    struct Numbering {
        Entries numbers;
        Use use = Use::Kept;
        Fault fault = Fault::None;
        int systemError = 0;
        // Where the list was kept: the adapters it holds now and did not before,
        // and those it held under another number (identity -> that number).
        std::vector<std::string> added;
        Entries moved;
    };

    // `seed` is this program's own older list, which starts the file when it does not exist yet.
    explicit MachinePortList(std::string file, std::string seed = {});

    // The number of each adapter of `adapters` (identities, in the order new
    // ones are numbered), leaving out one for which no number is left.
    // `uartNumbers` belong to the machine's UARTs. New adapters are added to the
    // file under a lock, so programs starting together never give one adapter
    // two numbers. Where the file cannot be kept the numbers follow from it as
    // it is (none when missing or unreadable), as they do in every other program.
    // `heldElsewhere` are the numbers of another list that win over this one's:
    // an adapter it holds has its number there (unless a UART holds it now), and
    // no other adapter takes one of its numbers, here or in the file.
    Numbering Numbers(const std::vector<std::string>& adapters, const std::set<int>& uartNumbers,
                      const Entries& heldElsewhere = {}) const;

    // The list as read; empty when there is none, nullopt when it cannot be read.
    std::optional<Entries> Read() const;
    // Gives each identity of `numbers` its number, under the lock, dropping the
    // entries of other identities that held one of them; false when the list
    // could not be read or written.
    bool Renumber(const Entries& numbers) const;

    // "SerialPorts.txt" in the place every user shares (SharedPlace::Folder()).
    static std::string MachineFile();

private:
    std::string file_;
    std::string seed_;
};
