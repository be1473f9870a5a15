// ApplicationPalette: the theme's colours in Qt's palette roles, and the switch that follows the appearance.
#include "app/ui/kit/application_palette.h"

#include <QApplication>
#include <QToolTip>
#include <utility>

#include "app/platform/appearance_service.h"
#include "app/ui/kit/theme.h"

namespace pendrel::ApplicationPalette {

QPalette make(bool dark) {
  const QColor card = Theme::card.resolve(dark);
  const QColor block = Theme::block.resolve(dark);
  const QColor text = Theme::text.resolve(dark);
  const QColor secondary = Theme::secondary.resolve(dark);
  const QColor accent = Theme::accent.resolve(dark);
  // The bevel roles some styles draw edges with, either side of the card.
  const QColor lighter = dark ? block.lighter(130) : Qt::white;
  const QColor darker = dark ? Theme::chrome.resolve(dark) : block.darker(115);

  QPalette palette;
  const std::pair<QPalette::ColorRole, QColor> roles[] = {
      {QPalette::Window, card},
      {QPalette::WindowText, text},
      {QPalette::Base, card},
      {QPalette::AlternateBase, block},
      {QPalette::Text, text},
      {QPalette::Button, block},
      {QPalette::ButtonText, text},
      {QPalette::BrightText, Theme::recording.resolve(dark)},
      {QPalette::ToolTipBase, block},
      {QPalette::ToolTipText, text},
      {QPalette::PlaceholderText, secondary},
      {QPalette::Highlight, accent},
      {QPalette::HighlightedText, Qt::white},
      {QPalette::Link, accent},
      {QPalette::LinkVisited, accent},
      {QPalette::Light, lighter},
      {QPalette::Midlight, block},
      {QPalette::Mid, secondary},
      {QPalette::Dark, darker},
      {QPalette::Shadow, dark ? QColor(Qt::black) : secondary},
  };
  for (const auto& [role, colour] : roles) palette.setColor(role, colour);
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, secondary);
  }
  return palette;
}

void follow(QObject* owner) {
  AppearanceService& appearance = AppearanceService::shared();
  const auto set = [](bool dark) {
    const QPalette palette = make(dark);
    QApplication::setPalette(palette);
    // Tooltips keep a palette of their own, taken once from the desktop.
    QToolTip::setPalette(palette);
  };
  set(appearance.dark());
  QObject::connect(&appearance, &AppearanceService::changed, owner, set);
}

}  // namespace pendrel::ApplicationPalette
