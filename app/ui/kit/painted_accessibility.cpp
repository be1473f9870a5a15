// The accessible interfaces of painted widgets and of each part they paint.
#include "app/ui/kit/painted_accessibility.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

namespace pendrel {

namespace {

std::vector<PaintedPart> partsOf(const QWidget* widget) {
  const auto* painted = dynamic_cast<const PaintedParts*>(widget);
  return painted ? painted->accessibleParts() : std::vector<PaintedPart>{};
}

// One painted part, found again by its index each time it is asked.
class PartInterface : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  PartInterface(QWidget* widget, int index) : widget_(widget), index_(index) {}

  bool isValid() const override { return widget_ && index_ < int(partsOf(widget_).size()); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return widget_ ? widget_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(widget_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QString text(QAccessible::Text kind) const override {
    const auto shown = part();
    if (!shown) return {};
    if (kind == QAccessible::Name) return shown->name;
    if (kind == QAccessible::Description) return shown->description;
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const auto shown = part();
    if (!shown || !widget_) return {};
    return QRect(widget_->mapToGlobal(shown->rect.topLeft()), shown->rect.size());
  }
  QAccessible::Role role() const override {
    const auto shown = part();
    return shown ? shown->role : QAccessible::NoRole;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    const auto shown = part();
    state.invisible = !shown || !widget_->isVisible() || widget_->visibleRegion().intersected(shown->rect).isEmpty();
    state.disabled = !widget_ || !widget_->isEnabled();
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  QStringList actionNames() const override {
    const auto shown = part();
    return shown && shown->press ? QStringList{pressAction()} : QStringList{};
  }
  void doAction(const QString& name) override {
    if (name != pressAction()) return;
    if (const auto shown = part(); shown && shown->press) shown->press();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  std::optional<PaintedPart> part() const {
    if (!widget_) return std::nullopt;
    std::vector<PaintedPart> parts = partsOf(widget_);
    if (index_ >= int(parts.size())) return std::nullopt;
    return std::move(parts[std::size_t(index_)]);
  }

  QPointer<QWidget> widget_;
  int index_;
};

// The widget's own interface, as Qt would give it, with its painted parts as further children.
class PaintedWidgetInterface : public QAccessibleWidget {
 public:
  explicit PaintedWidgetInterface(QWidget* widget, QAccessible::Role role)
      : QAccessibleWidget(widget, role) {}
  ~PaintedWidgetInterface() override {
    for (QAccessible::Id id : ids_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return QAccessibleWidget::childCount() + int(partsOf(widget()).size()); }
  QAccessibleInterface* child(int index) const override {
    const int own = QAccessibleWidget::childCount();
    if (index < own) return QAccessibleWidget::child(index);
    const int part = index - own;
    if (part >= int(partsOf(widget()).size())) return nullptr;
    while (int(ids_.size()) <= part) {
      ids_.push_back(QAccessible::registerAccessibleInterface(new PartInterface(widget(), int(ids_.size()))));
    }
    return QAccessible::accessibleInterface(ids_[std::size_t(part)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (std::size_t i = 0; i < ids_.size(); ++i) {
      if (QAccessible::accessibleInterface(ids_[i]) == child) return QAccessibleWidget::childCount() + int(i);
    }
    return QAccessibleWidget::indexOfChild(child);
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
    const std::vector<PaintedPart> parts = partsOf(widget());
    for (std::size_t i = parts.size(); i-- > 0;) {
      if (parts[i].rect.contains(local)) return child(QAccessibleWidget::childCount() + int(i));
    }
    return QAccessibleWidget::childAt(x, y);
  }

 private:
  mutable std::vector<QAccessible::Id> ids_;
};

QAccessibleInterface* paintedFactory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget || !dynamic_cast<PaintedParts*>(widget)) return nullptr;
  const QAccessible::Role role = widget->inherits("QAbstractItemView") ? QAccessible::List : QAccessible::Client;
  return new PaintedWidgetInterface(widget, role);
}

}  // namespace

namespace PaintedAccessibility {

void install() {
  static const bool installed = [] {
    QAccessible::installFactory(paintedFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace PaintedAccessibility

}  // namespace pendrel
