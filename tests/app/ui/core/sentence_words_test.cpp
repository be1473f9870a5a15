// Sentence words split at spaces only.
#include "app/ui/kit/core/sentence_words.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

TEST(SentenceWordsTest, SplitsAtSpacesOnly) {
  using Words = std::vector<std::string>;
  const std::pair<std::string, Words> cases[] = {
      {"Worked  on", {"Worked", "on"}},
      {"  leading and trailing ", {"leading", "and", "trailing"}},
      {"   ", {}},
      {"", {}},
      {"tab\there", {"tab\there"}},
      {"line\nbreak", {"line\nbreak"}},
      {"no\u00a0break spaces\u2009stay", {"no\u00a0break", "spaces\u2009stay"}},
      {"3 h 20 min", {"3", "h", "20", "min"}},
  };
  for (const auto& [text, words] : cases) EXPECT_EQ(sentenceWords(text), words) << text;
}

}  // namespace
}  // namespace pendrel
