// Paint resolution: design tokens, desktop colours and project colours with the paint's opacity.
#include "app/ui/timeline/paint_color.h"

#include "app/ui/kit/project_color.h"
#include "app/ui/kit/theme.h"

namespace pendrel {

QColor resolve(const Paint& paint) {
  QColor color;
  switch (paint.token) {
    case Paint::Token::project:
      color = ProjectColor::color(paint.project ? std::optional(QString::fromStdString(*paint.project)) : std::nullopt);
      break;
    case Paint::Token::secondary: color = Theme::secondary.current(); break;
    case Paint::Token::teal: color = PlatformColors::teal.current(); break;
    case Paint::Token::orange: color = PlatformColors::orange.current(); break;
    case Paint::Token::accent: color = Theme::accent.current(); break;
    case Paint::Token::block: color = Theme::block.current(); break;
    case Paint::Token::card: color = Theme::card.current(); break;
  }
  color.setAlphaF(color.alphaF() * paint.opacity);
  return color;
}

}  // namespace pendrel
