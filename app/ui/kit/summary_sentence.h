// SummarySentence: a sentence whose words wrap over as many lines as the width needs, some of them tinted chips.
#pragma once

#include <optional>
#include <vector>

#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/theme.h"

namespace pendrel {

class FlowLayout;

class SummarySentence : public BlockSurface {
  Q_OBJECT

 public:
  // The pixel size of its words and chips.
  static constexpr int textSize = 14;

  // Plain words, or one chip drawn in a tint.
  struct Part {
    QString text;
    std::optional<Theme::Tint> chip;

    static Part words(const QString& text) { return {text, std::nullopt}; }
    static Part tinted(const QString& text, Theme::Tint tint) { return {text, tint}; }
  };

  // Text parts are split into words at spaces only; the gap between words is
  // the layout's, not a space glyph.
  explicit SummarySentence(const std::vector<Part>& parts, QWidget* parent = nullptr);

  FlowLayout* flow() const { return flow_; }
  // The laid-out items in order: one per word and one per chip.
  QList<QWidget*> items() const;

 private:
  FlowLayout* flow_;
};

}  // namespace pendrel
