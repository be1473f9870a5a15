// Punycode encoding of labels and the ASCII form of international host names.
#include "core/tracking/idna.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

TEST(PunycodeTest, EncodesLabelsAsThePublishedSamples) {
  struct Case {
    std::string label;
    std::string encoded;
  };
  const Case cases[] = {
      // Arabic (Egyptian), Chinese (simplified), mixed scripts with basic code
      // points first, a label that starts with a hyphen, and an all-basic label.
      {"\u0644\u064A\u0647\u0645\u0627\u0628\u062A\u0643\u0644\u0645\u0648\u0634\u0639\u0631\u0628\u064A\u061F",
       "egbpdaj6bu4bxfgehfvwxn"},
      {"\u4ED6\u4EEC\u4E3A\u4EC0\u4E48\u4E0D\u8BF4\u4E2D\u6587", "ihqwcrb4cv8a8dqg056pqjye"},
      {"3\u5E74B\u7D44\u91D1\u516B\u5148\u751F", "3B-ww4c5e180e575a65lsy2b"},
      {"\u5B89\u5BA4\u5948\u7F8E\u6075-with-SUPER-MONKEYS", "-with-SUPER-MONKEYS-pc58ag80a8qai00g7n9n"},
      {"-> $1.00 <-", "-> $1.00 <--"},
      {"bücher", "bcher-kva"},
      {"ü", "tda"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(IDNA::punycode(c.label), c.encoded) << c.label;
}

TEST(IDNATest, ConvertsEachNonASCIILabel) {
  const std::string label63(63, 'a');
  const std::string label64(64, 'a');
  std::string umlauts57;
  std::string umlauts58;
  for (int i = 0; i < 57; ++i) umlauts57 += "ü";
  umlauts58 = umlauts57 + "ü";
  struct Case {
    std::string host;
    std::optional<std::string> ascii;
  };
  const Case cases[] = {
      {"", ""},
      {"shop.test", "shop.test"},
      {"Shop.TEST", "Shop.TEST"},                       // ASCII labels keep their case
      {"bücher.test", "xn--bcher-kva.test"},
      {"BÜCHER.Test", "xn--bcher-kva.Test"},            // lower-cased before encoding
      {"\uFF42\u00FCcher.test", "xn--bcher-kva.test"},  // full-width letters fold under NFKC
      {"ab--cd.xn--zz.test", "ab--cd.xn--zz.test"},      // no hyphen-position rule
      {label63 + ".test", label63 + ".test"},
      {label64 + ".test", std::nullopt},
      {umlauts57 + ".test", "xn--tda" + std::string(56, 'a') + ".test"},
      {umlauts58 + ".test", std::nullopt},  // its encoded label is 64 bytes
      {"shop..test", std::nullopt},
      {".shop.test", std::nullopt},
      {"shop.test.", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(IDNA::toASCII(c.host), c.ascii) << c.host;
}

}  // namespace
}  // namespace pendrel
