// SheetMessage: the inline line that reports a failure inside a sheet or panel.
#pragma once

#include <QWidget>
#include <optional>

class QLabel;

namespace pendrel {

class SelectableText;

// "exclamationmark.circle" and the message in red, callout font; hidden while there is no message.
class SheetMessage : public QWidget {
  Q_OBJECT

 public:
  explicit SheetMessage(QWidget* parent = nullptr);

  void setMessage(const std::optional<QString>& message);
  QString message() const;
  SelectableText* textLabel() const { return text_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void restyle();

  QLabel* symbol_;
  SelectableText* text_;
};

}  // namespace pendrel
