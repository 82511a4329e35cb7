#pragma once
// The contact and credit lines of the About box, kept together so the
// distributor can put in its own. The addresses open in the browser.
#include <array>

namespace about_texts {

inline constexpr std::array<const char*, 4> kDistributorLines = {
    "Distributor Name Ltd",
    "Street Address 1, 00000 City",
    "Tel. +00 000 000 000",
    "Fax +00 000 000 001",
};
inline constexpr const char* kMakerWebAddress = "https://www.example.com/";
inline constexpr const char* kPartnerWebAddress = "https://www.example.org/";
inline constexpr const char* kCreditLine = "Developed together with a partner";
inline constexpr const char* kRightsLine = "Parts of this software are the partner's work. All rights reserved.";

}  // namespace about_texts
