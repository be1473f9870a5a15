// Splitting at spaces.
#include "app/ui/kit/core/sentence_words.h"

namespace pendrel {

std::vector<std::string> sentenceWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) words.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

}  // namespace pendrel
