// The Pricing page's plain texts: muted, wrapping, never read as rich text.
#pragma once

#include <QString>

#include <string>

#include "app/ui/kit/text_styles.h"

class QLabel;
class QWidget;

namespace pendrel::PricingTexts {

QString qText(const std::string& text);

// A wrapping label in the secondary colour.
QLabel* secondary(const QString& text, TextStyle style, QWidget* parent);

}  // namespace pendrel::PricingTexts
