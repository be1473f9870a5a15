// Sentence words: a text cut into the words a summary sentence lays out one by one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pendrel {

// The pieces of `text` between space characters (U+0020), empty ones
// dropped, so leading, trailing and repeated spaces give nothing. No other
// character splits: a tab or a no-break space stays inside its word.
std::vector<std::string> sentenceWords(std::string_view text);

}  // namespace pendrel
