// Tests of the project colour rules: the automatic palette, colour texts and the choices of a snapshot.
#include "app/ui/kit/core/project_color_rules.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

TEST(ProjectColorRulesTest, AutomaticColourHashesUnicodeScalars) {
  struct Case {
    std::string name;
    PaletteColor expected;
  };
  const Case cases[] = {
      {"abc", PaletteColor::pink},     // h = 96354
      {"?", PaletteColor::purple},     // h = 63
      {"", PaletteColor::blue},
      {"\xC3\xA9", PaletteColor::purple},  // "é" is one scalar, 233; its two bytes would give 4
      // Long enough to pass 31 bits many times over; the low 31 bits give 1573509055.
      {"Quillfen ledger", PaletteColor::green},
      // U+1F600 is one scalar of four bytes: 128512 gives index 2.
      {"\xF0\x9F\x98\x80", PaletteColor::orange},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(automaticPaletteColor(c.name), c.expected) << c.name;
  }
}

TEST(ProjectColorRulesTest, ColourTextsReadOnlySixHexDigits) {
  struct Case {
    std::string text;
    std::optional<Rgb> expected;
  };
  const Rgb blue{0x34, 0x78, 0xF6};
  const Case cases[] = {
      {"#3478F6", blue},
      {"3478F6", blue},
      {"##3478F6#", blue},
      {"#3478f6", blue},
      {"+12345", Rgb{0x01, 0x23, 0x45}},
      {"-00000", Rgb{0, 0, 0}},
      {"-12345", std::nullopt},
      {"+-1234", std::nullopt},
      {" 3478F6", std::nullopt},
      {"3478F6 ", std::nullopt},
      {"0x3478", std::nullopt},
      {"#3478F", std::nullopt},
      {"#3478F6FF", std::nullopt},
      {"34#8F6", std::nullopt},
      {"###", std::nullopt},
      {"", std::nullopt},
      {"3478G6", std::nullopt},
      // Six user-perceived characters of seven scalars: the accent is no digit.
      {"3478F6\xCC\x81", std::nullopt},
      // Full-width digits are not hexadecimal digits.
      {"\xEF\xBC\x91" "23456", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rgbFromHex(c.text), c.expected) << c.text;
  }
}

TEST(ProjectColorRulesTest, HexTextClampsAndRoundsHalvesUp) {
  struct Case {
    double red, green, blue;
    std::string expected;
  };
  const Case cases[] = {
      {0x34 / 255.0, 0x78 / 255.0, 0xF6 / 255.0, "#3478F6"},
      {-0.5, 1.5, 0.0, "#00FF00"},
      {0.5, 0.5 / 255.0, 1.49 / 255.0, "#800101"},
      {1.0, 1.0, 1.0, "#FFFFFF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hexText(c.red, c.green, c.blue), c.expected);
  }
}

TEST(ProjectColorRulesTest, ChoicesKeepValidRecordsAndLaterOnesWin) {
  const std::vector<Appearance> records = {
      {"project", "Site", "#111111", std::nullopt},
      {"project", "Site", "#3478f6", std::nullopt},
      {"project", "Site", "not a colour", std::nullopt},
      {"project", "Docs", "#12345", "/icons/docs.png"},
      {"client", "Acme", "#FF0000", std::nullopt},
      {"client", "Beta", std::nullopt, "/icons/old.png"},
      {"client", "Beta", "#FF0000", "/icons/beta.png"},
      {"Project", "Caps", "#222222", std::nullopt},
      {"label", "Other", "#333333", "/icons/other.png"},
  };
  const AppearanceChoices choices = appearanceChoices(records);
  EXPECT_EQ(choices.hex, (std::map<std::string, std::string>{{"Site", "#3478f6"}}));
  EXPECT_EQ(choices.icons, (std::map<std::string, std::string>{{"Beta", "/icons/beta.png"}}));
  EXPECT_EQ(appearanceChoices({}), AppearanceChoices{});
}

TEST(ProjectColorRulesTest, ClientInitialIsTheFirstCharacterUpperCased) {
  struct Case {
    std::string name;
    std::string expected;
  };
  const Case cases[] = {
      {"acme", "A"},
      {"\xC3\x9F" "e", "SS"},                  // "ß" maps to two letters
      {"e\xCC\x81tude", "E\xCC\x81"},          // the accent stays with its letter
      {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7x", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"},  // a flag is one character
      {"?", "?"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clientInitial(c.name), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace pendrel
