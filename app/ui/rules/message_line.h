// MessageLine: the red line with the exclamation symbol that reports a failure inside a sheet or panel.
#pragma once

#include <QWidget>
#include <optional>

class QLabel;

namespace pendrel {

// Hidden while it has no message.
class MessageLine : public QWidget {
  Q_OBJECT

 public:
  explicit MessageLine(QWidget* parent = nullptr);
  void setMessage(const std::optional<QString>& message);
  QString message() const;

 private:
  QLabel* text_;
};

}  // namespace pendrel
