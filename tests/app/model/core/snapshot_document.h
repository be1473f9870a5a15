// The hand-made snapshot document of the tests, and edits at a dotted path.
#pragma once

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "core/engine/base/json.h"

namespace pendrel::test {

// The full document: every key present, optional records filled.
inline std::string fullSnapshotText() {
  std::ifstream file(std::string(PENDREL_FIXTURES_DIR) + "/snapshot/full.json");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The value at "activity.0.summary": object keys and list indexes.
inline JSON& at(JSON& root, const std::string& path) {
  JSON* value = &root;
  std::size_t from = 0;
  while (from < path.size()) {
    const std::size_t dot = path.find('.', from);
    const std::string step = path.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
    if (JSON::Array* items = value->mutableArray()) {
      value = &items->at(std::stoul(step));
    } else {
      JSON::Object& pairs = *value->mutablePairs();
      auto found = std::find_if(pairs.begin(), pairs.end(), [&](const JSON::Pair& pair) { return pair.first == step; });
      if (found == pairs.end()) found = pairs.insert(pairs.end(), {step, JSON()});
      value = &found->second;
    }
    from = dot == std::string::npos ? path.size() : dot + 1;
  }
  return *value;
}

// The document with the member at path replaced, or removed when value is nothing.
inline std::string edited(const std::string& path, const std::optional<JSON>& value) {
  JSON document = JSON::parse(fullSnapshotText());
  if (value) {
    at(document, path) = *value;
  } else {
    const std::size_t dot = path.rfind('.');
    JSON& parent = dot == std::string::npos ? document : at(document, path.substr(0, dot));
    const std::string key = dot == std::string::npos ? path : path.substr(dot + 1);
    JSON::Object& pairs = *parent.mutablePairs();
    std::erase_if(pairs, [&](const JSON::Pair& pair) { return pair.first == key; });
  }
  return document.pythonText();
}

}  // namespace pendrel::test
