// ProviderDisclosure: a label that opens and closes the content below it, as the provider cards and key lists do.
#pragma once

#include <QWidget>

#include <functional>

class QToolButton;
class QVBoxLayout;

namespace pendrel {

// The arrow before the label and a click anywhere on the label toggle it;
// the content shows only while open, and is made when it first opens: a
// closed group of hundreds of rows costs nothing.
class ProviderDisclosure : public QWidget {
  Q_OBJECT

 public:
  using Content = std::function<QWidget*()>;

  ProviderDisclosure(QWidget* label, Content content, bool open, QWidget* parent = nullptr);

  bool isOpen() const;
  void setOpen(bool open);
  QToolButton* toggle() const { return toggle_; }
  QWidget* label() const { return label_; }
  // Null until the group first opens.
  QWidget* content() const { return content_; }

 signals:
  void openChanged(bool open);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QToolButton* toggle_;
  QWidget* label_;
  Content make_;
  QVBoxLayout* column_;
  QWidget* content_ = nullptr;
};

}  // namespace pendrel
