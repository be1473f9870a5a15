// parsedSizeBound: counting the bytes that may each cost a value, a member, a text or a container.
#include "core/engine/base/json_cost.h"

#include <array>

namespace pendrel {
namespace {

// An array element: its 16 bytes in the array, and up to twice that on the
// scratch stack it waits on, which doubles as it grows.
constexpr std::uint64_t perElement = 48;
// An object member: its 48-byte pair three times over as above, and its
// entry in the index a large object keeps of its keys.
constexpr std::uint64_t perMember = 224;
// One text beyond its characters: the string it is held in and the block
// overheads of that string and of its characters.
constexpr std::uint64_t perText = 72;
// One array or object beyond its elements: its vector and that vector's block overheads.
constexpr std::uint64_t perContainer = 56;

}  // namespace

std::uint64_t parsedSizeBound(std::string_view text) {
  std::array<std::uint64_t, 256> counts{};
  for (const char c : text) ++counts[static_cast<unsigned char>(c)];
  // Every value but the document's first follows a comma or an opening
  // bracket; every member has a colon; every text has two quotes.
  const std::uint64_t opens = counts['['] + counts['{'];
  const std::uint64_t values = 1 + counts[','] + opens;
  const std::uint64_t members = counts[':'];
  const std::uint64_t elements = values > members ? values - members : 0;
  const std::uint64_t texts = counts['"'] / 2;
  // Characters count three times: a text is copied out of the input, a text
  // with escapes is decoded into scratch room first, and a large object's
  // index keeps a copy of each key.
  return elements * perElement + members * perMember + texts * perText + opens * perContainer + 3 * text.size();
}

}  // namespace pendrel
