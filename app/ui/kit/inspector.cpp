// The inspector's two states and the panel over it.
#include "app/ui/kit/inspector.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/ui/kit/buttons.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

Inspector::Inspector(QObject* parent) : QObject(parent) {}

Inspector::~Inspector() { delete content_.data(); }

void Inspector::show(const QString& id, const QString& title, QWidget* content) {
  id_ = id;
  emit idChanged();
  title_ = title;
  emit titleChanged();
  replaceContent(content);
}

void Inspector::close() {
  id_.reset();
  emit idChanged();
  replaceContent(nullptr);
}

void Inspector::replaceContent(QWidget* content) {
  QWidget* old = content_;
  content_ = content;
  emit contentChanged();
  // Observers have let go of the old content by now.
  if (old && old != content) old->deleteLater();
}

InspectorPanel::InspectorPanel(Inspector& inspector, QWidget* parent) : QWidget(parent), inspector_(inspector) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header = new QHBoxLayout();
  header->setContentsMargins(18, 18, 18, 0);
  header->addWidget(new ThemedLabel("Block", TextStyle::caption, Theme::secondary, QFont::Medium, this));
  header->addStretch(1);
  auto* close = new CircleButton("xmark", "Close", false, this);
  connect(close, &CircleButton::clicked, &inspector_, &Inspector::close);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, close, &CircleButton::click);
  close_ = close;
  header->addWidget(close_);
  column->addLayout(header);

  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setWidgetResizable(true);
  scroll_->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
  column->addWidget(scroll_, 1);

  connect(&inspector_, &Inspector::contentChanged, this, &InspectorPanel::showContent);
  showContent();
}

void InspectorPanel::showContent() {
  // The inspector owns the content: take it back before another one is shown, so the scroll area deletes none.
  scroll_->takeWidget();
  if (QWidget* content = inspector_.content()) scroll_->setWidget(content);
}

}  // namespace pendrel
