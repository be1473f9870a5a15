// The Pricing page's plain texts.
#include "app/ui/settings/pricing_texts.h"

#include "app/ui/kit/themed_label.h"

namespace pendrel::PricingTexts {

QString qText(const std::string& text) { return QString::fromStdString(text); }

QLabel* secondary(const QString& text, TextStyle style, QWidget* parent) {
  auto* label = new ThemedLabel(text, style, Theme::secondary, std::nullopt, parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace pendrel::PricingTexts
