// Names set into sentences, kept from reordering the words around them.
#pragma once

#include <string>
#include <string_view>

namespace pendrel {

// `name` as it should stand inside a sentence: between U+2068 FIRST STRONG
// ISOLATE and U+2069 POP DIRECTIONAL ISOLATE when it holds a right-to-left
// letter or a direction control, so that "פרויקט אלפא · 1 entry" keeps its
// order and a stray override in a name ends with the name; otherwise the
// name as it is. For display only: what is stored stays as written.
std::string isolatedName(std::string_view name);

}  // namespace pendrel
