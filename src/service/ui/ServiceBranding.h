#pragma once

// The maker's and co-developer's details shown by the tool. Neutral placeholders
// until the distributor supplies its own; every window takes them from here.
namespace branding {
inline constexpr const char* kProductName = "Tesval R30E/R60E Service Program";
inline constexpr const char* kMakerWebAddress = "https://www.example.com/";
inline constexpr const char* kMakerHint = "Visit the maker's web page";
inline constexpr const char* kCompanyName = "Ergometer Maker Ltd.";
inline constexpr const char* kPostalAddress = "1 Example Street, 00000 Exampletown";
inline constexpr const char* kTelephone = "Tel: +00 000 000 000";
inline constexpr const char* kFax = "Fax: +00 000 000 001";
inline constexpr const char* kCreditLine1 = "Developed together with";
inline constexpr const char* kCreditLine2 = "Example Software Partner";
inline constexpr const char* kCoDeveloperWebAddress = "https://www.example.org/";
}  // namespace branding
