// Inspector: the detail shown in the main window's right-hand column, and the panel that shows it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <optional>

class QScrollArea;

namespace pendrel {

// Empty (no id, no content) or showing one item's detail. Views that offer
// a detail compare `id` with their item's and either close or show.
class Inspector : public QObject {
  Q_OBJECT

 public:
  explicit Inspector(QObject* parent = nullptr);
  ~Inspector() override;

  const std::optional<QString>& id() const { return id_; }
  const QString& title() const { return title_; }
  QWidget* content() const { return content_; }

  // Sets the id, then the title, then the content, which the inspector owns from now on.
  void show(const QString& id, const QString& title, QWidget* content);
  // Clears the id and then the content; the title stays.
  void close();

 signals:
  void idChanged();
  void titleChanged();
  void contentChanged();

 private:
  void replaceContent(QWidget* content);

  std::optional<QString> id_;
  QString title_;
  QPointer<QWidget> content_;
};

// The inspector's content under a "Block" header with a close button, which Escape presses too.
class InspectorPanel : public QWidget {
  Q_OBJECT

 public:
  explicit InspectorPanel(Inspector& inspector, QWidget* parent = nullptr);

  QWidget* closeButton() const { return close_; }
  QScrollArea* scrollArea() const { return scroll_; }

 private:
  void showContent();

  Inspector& inspector_;
  QWidget* close_;
  QScrollArea* scroll_;
};

}  // namespace pendrel
