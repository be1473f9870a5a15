// BackLink: a link-style button with a leading symbol, such as "All clients" above a client's page.
#pragma once

#include <QAbstractButton>
#include <string>

namespace pendrel {

// The symbol and the text in the accent colour; the whole rectangle takes clicks.
class BackLink : public QAbstractButton {
  Q_OBJECT

 public:
  BackLink(const QString& text, std::string symbol, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string symbol_;
};

}  // namespace pendrel
