// The texts the secondary windows show or open that are not translated: the version,
// the maker's copyright notice and its addresses. They sit under reserved example
// domains, so that no real third party is linked.
#pragma once

#include <string>
#include <string_view>

// The build passes the program's version ("2.0") from the top-level CMake project.
#ifndef TAPISTRO_VERSION_TEXT
#error "TAPISTRO_VERSION_TEXT must be defined by the build"
#endif

namespace tapistro::fixed_texts {

// Added after the translated "Version:" text, and named in the support mail's subject.
inline constexpr std::u16string_view Version = u"v" TAPISTRO_VERSION_TEXT;

// The About window's licence line.
inline constexpr std::u16string_view LicenceLine = u"This program is freeware";

inline constexpr std::u16string_view CopyrightNotice = u"\u00A9 Example Software";

// The maker's web site as the windows show it; a click opens it with WebScheme in front.
inline constexpr std::u16string_view WebSite = u"www.example.com";
inline constexpr std::u16string_view WebScheme = u"http://";

inline constexpr std::u16string_view SupportMail = u"support@example.com";
inline constexpr std::u16string_view MailScheme = u"mailto:";
inline constexpr std::u16string_view SupportSubject = u"?subject=Support - Tapistro v" TAPISTRO_VERSION_TEXT;

// The advertised product, Brisko.
inline constexpr std::u16string_view ProductName = u"Brisko";
inline constexpr std::u16string_view ProductPage = u"http://www.example.com/brisko/";
inline constexpr std::u16string_view PurchasePage =
    u"https://secure.example.org/order/checkout?productid=20417&pc=TAPISTRO-EXIT";

inline constexpr std::u16string_view MailingListPage = u"http://www.example.com/mailing-list/";

// The address a web link label opens: the plain-HTTP scheme and the label's text.
inline std::u16string WebLink(std::u16string_view shownAddress)
{
    return std::u16string(WebScheme) + std::u16string(shownAddress);
}

// A new mail to support with its subject line (About and feedback windows).
inline std::u16string SupportMailLink()
{
    return std::u16string(MailScheme) + std::u16string(SupportMail) + std::u16string(SupportSubject);
}

}  // namespace tapistro::fixed_texts
