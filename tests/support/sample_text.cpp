// sampleText: words and numbers from a seeded generator.
#include "tests/support/sample_text.h"

#include <iterator>
#include <random>

namespace pendrel::test {

std::string sampleText(std::size_t size, unsigned seed) {
  static const char* const words[] = {"session", "tokens", "model", "input", "output", "cached",
                                      "turn",    "usage",  "codex", "claude", "\"id\":", "{}\n"};
  std::mt19937 random(seed);
  std::string text;
  text.reserve(size + 32);
  while (text.size() < size) {
    text += words[random() % std::size(words)];
    text += std::to_string(random() % 100000);
    text += random() % 7 == 0 ? '\n' : ' ';
  }
  text.resize(size);
  return text;
}

}  // namespace pendrel::test
