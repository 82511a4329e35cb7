#pragma once
#include <concepts>
#include <memory>
#include <string>
#include <utility>

// How the opening of a serial port ended. A port the system refuses (EACCES,
// EPERM: the technician is not in the serial-port group) is no matter of a
// cable or a switched-off ergometer: the search says no "not found" for it, and
// a dialog says the refusal in place of its own failure text.
class PortOpening {
public:
    // Present but not opened: held by another program, or not a serial device.
    PortOpening() = default;
    static PortOpening Opened() { return PortOpening(Outcome::Opened, {}); }
    static PortOpening Missing() { return PortOpening(Outcome::Missing, {}); }
    // `refusal`: "COMn (/dev/...) cannot be opened: permission denied".
    static PortOpening Refused(std::string refusal) {
        return PortOpening(Outcome::Refused, std::move(refusal));
    }

    explicit operator bool() const { return outcome_ == Outcome::Opened; }
    bool IsMissing() const { return outcome_ == Outcome::Missing; }
    bool IsRefused() const { return outcome_ == Outcome::Refused; }
    // "" unless refused.
    const std::string& Refusal() const { return refusal_; }
    // The refusal when the system refused the port, else `otherwise`: the
    // caller's own text for a port that gave no ergometer.
    std::string RefusalOr(std::string otherwise) const {
        return IsRefused() ? refusal_ : std::move(otherwise);
    }

private:
    enum class Outcome { Failed, Opened, Missing, Refused };
    PortOpening(Outcome outcome, std::string refusal) : outcome_(outcome), refusal_(std::move(refusal)) {}

    Outcome outcome_ = Outcome::Failed;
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
