// SheetTheme: the colour tokens every sheet building block draws with.
#pragma once

#include "app/ui/kit/theme.h"

namespace pendrel::SheetTheme {

// The header band is the window chrome and is always drawn dark.
inline constexpr ThemeColor header = Theme::chrome;
inline constexpr ThemeColor headerChip = ThemeColor::fixed(0x2A2A2F);
inline constexpr ThemeColor headerChipText = ThemeColor::fixed(0xD4D4D8);
inline constexpr ThemeColor headerMuted = ThemeColor::fixed(0xA1A1AA);
// The whole sheet's background.
inline constexpr ThemeColor body = {0x1C1C1F, 0xFFFFFF};
// Unfocused field boxes, groups and option rows.
inline constexpr ThemeColor field = {0x26262A, 0xF7F7F8};
// Focused field boxes and selected segments.
inline constexpr ThemeColor fieldFocused = {0x1C1C1F, 0xFFFFFF};
// Unfocused field borders and the separators inside controls.
inline constexpr ThemeColor border = {0x3A3A3F, 0xE4E4E7};
// Field captions and unselected segment titles.
inline constexpr ThemeColor label = {0xA1A1AA, 0x52525B};
// Secondary texts, prefixes and suffixes, disabled button texts.
inline constexpr ThemeColor muted = {0x8E8E93, 0x71717A};
// Secondary buttons and segment tracks.
inline constexpr ThemeColor soft = {0x2A2A2E, 0xF4F4F5};
inline constexpr ThemeColor footerLine = {0x2A2A2E, 0xEFEFF1};
// Primary buttons, focus rings, links and the sheet's tint.
inline constexpr ThemeColor accent = Theme::accent;

}  // namespace pendrel::SheetTheme
