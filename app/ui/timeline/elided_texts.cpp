// Elided texts: one map from text, font and width to the text cut to fit, emptied when it grows large.
#include "app/ui/timeline/elided_texts.h"

#include <QHash>
#include <functional>
#include <unordered_map>

#include "app/ui/kit/display_text.h"

namespace pendrel::ElidedTexts {
namespace {

struct Key {
  std::string text;
  QString font;
  double width;
  bool operator==(const Key&) const = default;
};

struct KeyHash {
  std::size_t operator()(const Key& key) const {
    return std::hash<std::string>{}(key.text) ^ (qHash(key.font) * 31) ^ (std::hash<double>{}(key.width) * 131);
  }
};

}  // namespace

QString cut(const std::string& text, const QFont& font, const QFontMetricsF& metrics, double width) {
  static std::unordered_map<Key, QString, KeyHash> kept;
  // A bound on what a long session keeps.
  constexpr std::size_t most = 20000;
  if (kept.size() >= most) kept.clear();
  const auto [found, added] = kept.try_emplace(Key{text, font.key(), width});
  if (added) found->second = elidedLine(metrics, QString::fromStdString(text), width);
  return found->second;
}

}  // namespace pendrel::ElidedTexts
