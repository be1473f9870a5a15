// The empty-state view.
#include "app/ui/kit/empty_state.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/ui/kit/symbols.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

QWidget* emptyState(const QString& title, const std::string& symbol, const QString& message, QWidget* parent) {
  auto* view = new QWidget(parent);
  view->setObjectName("empty-state");
  auto* column = new QVBoxLayout(view);
  column->setContentsMargins(0, 22, 0, 22);
  column->setSpacing(7);

  auto* label = new QHBoxLayout;
  label->setSpacing(6);
  const QFont headline = textFont(TextStyle::headline);
  auto* icon = new QLabel(view);
  icon->setProperty("symbol", QString::fromStdString(symbol));
  const int size = QFontMetrics(headline).height();
  icon->setPixmap(Symbols::pixmap(symbol, Theme::text.current(), size, view->devicePixelRatioF()));
  label->addWidget(icon);
  label->addWidget(new ThemedLabel(title, TextStyle::headline, Theme::text, std::nullopt, view));
  label->addStretch(1);
  column->addLayout(label);

  auto* explanation = new ThemedLabel(message, TextStyle::body, Theme::secondary, std::nullopt, view);
  explanation->setWordWrap(true);
  column->addWidget(explanation);
  return view;
}

}  // namespace pendrel
