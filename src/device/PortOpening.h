#pragma once
#include <concepts>
#include <memory>
#include <string>
#include <utility>

// How the opening of a serial port ended. A port the system refuses (EACCES,
// EPERM: the user is not in the serial-port group) is no matter of a cable or
// a switched-off ergometer, so whoever opened it says the refusal in place of
// its own failure text.
class PortOpening {
public:
    // Not opened: no such port, held by another program, or not a serial device.
    PortOpening() = default;
    static PortOpening Opened() { return PortOpening(true, {}); }
    // `refusal`: "COMn (/dev/...) cannot be opened: permission denied".
    static PortOpening Refused(std::string refusal) { return PortOpening(false, std::move(refusal)); }

    explicit operator bool() const { return opened_; }
    bool IsRefused() const { return !refusal_.empty(); }
    // "" unless refused.
    const std::string& Refusal() const { return refusal_; }
    // The refusal when the system refused the port, else `otherwise`: the
    // caller's own text for a port that gave no ergometer.
    std::string RefusalOr(std::string otherwise) const {
        return IsRefused() ? refusal_ : std::move(otherwise);
    }

private:
    PortOpening(bool opened, std::string refusal) : opened_(opened), refusal_(std::move(refusal)) {}

    bool opened_ = false;
    std::string refusal_;
};

// What a port gave: a link to the ergometer, or none and how the opening ended.
template <class Link>
struct PortLink {
    PortLink() = default;
    PortLink(std::unique_ptr<Link> made, PortOpening how) : link(std::move(made)), opening(std::move(how)) {}
    // A link alone counts as opened; none as a port that gave nothing.
    template <std::derived_from<Link> Made>
    PortLink(std::unique_ptr<Made> made)
        : link(std::move(made)), opening(link ? PortOpening::Opened() : PortOpening()) {}
    PortLink(std::nullptr_t) {}

    std::unique_ptr<Link> link;
    PortOpening opening;
};
