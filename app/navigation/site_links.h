// SiteLinks: the fixed web and mail links the Help menu opens.
#pragma once

#include <string_view>

namespace pendrel::SiteLinks {

inline constexpr std::string_view website = "https://quillfen.velmorrow.com/";
inline constexpr std::string_view chromeExtension = "https://quillfen.velmorrow.com/chrome-extension";
inline constexpr std::string_view agentGuide = "https://quillfen.velmorrow.com/guides/tracking-ai-coding-agents";
inline constexpr std::string_view privacy = "https://quillfen.velmorrow.com/privacy";
inline constexpr std::string_view extensionPrivacy = "https://quillfen.velmorrow.com/privacy/chrome-extension";
inline constexpr std::string_view terms = "https://quillfen.velmorrow.com/terms";
inline constexpr std::string_view source = "https://github.com/velmorrow/quillfen";
inline constexpr std::string_view issues = "https://github.com/velmorrow/quillfen/issues/new";
inline constexpr std::string_view support = "mailto:support@velmorrow.com";

}  // namespace pendrel::SiteLinks
