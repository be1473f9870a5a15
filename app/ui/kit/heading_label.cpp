// The heading role, given through an accessibility factory for heading labels.
#include "app/ui/kit/heading_label.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace pendrel {

namespace {

class AccessibleHeading : public QAccessibleWidget {
 public:
  explicit AccessibleHeading(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Heading) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return static_cast<const QLabel*>(widget())->text();
    return QAccessibleWidget::text(kind);
  }
};

QAccessibleInterface* headingFactory(const QString& className, QObject* object) {
  if (className == QLatin1String(HeadingLabel::staticMetaObject.className()) && object->isWidgetType()) {
    return new AccessibleHeading(static_cast<QWidget*>(object));
  }
  return nullptr;
}

}  // namespace

HeadingLabel::HeadingLabel(const QString& text, int size, QWidget* parent)
    : ThemedLabel(text, TextStyle::body, Theme::text, QFont::Bold, parent) {
  static const bool installed = (QAccessible::installFactory(headingFactory), true);
  (void)installed;
  setFont(systemFont(size, QFont::Bold));
}

}  // namespace pendrel
