// Sidebar: the main window's list of pages and project groups, with the add menu and Settings below it.
#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/navigation/page.h"

class QLabel;
class QMenu;
class QScrollArea;
class QVBoxLayout;

namespace pendrel {

class CircleButton;
class Dashboard;

// One row: a symbol or a project's colour dot, the title and a count badge
// (none at 0). It shows its page when clicked, also the page shown; the
// highlighted row is filled with the selected-sidebar colour.
class NavRow : public QAbstractButton {
  Q_OBJECT

 public:
  // A row of a fixed page, with a symbol.
  NavRow(Page page, const QString& title, std::string symbol, QWidget* parent = nullptr);
  // A project's row, with its colour dot.
  NavRow(const std::string& project, QWidget* parent = nullptr);

  const Page& page() const { return page_; }
  // The project whose colour the dot has; nothing for a fixed row.
  const std::optional<std::string>& project() const { return project_; }
  bool selected() const { return selected_; }
  void setSelected(bool selected);
  int count() const { return count_; }
  // The badge's text: the count with the locale's grouping, empty at 0.
  QString badge() const;
  void setCount(int count);
  // The symbol's name; empty for a project row.
  const std::string& symbol() const { return symbol_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Page page_;
  std::string symbol_;
  std::optional<std::string> project_;
  bool selected_ = false;
  int count_ = 0;
};

// A group's title with its disclosure arrow; a click collapses or expands it.
class GroupHeader : public QAbstractButton {
  Q_OBJECT

 public:
  GroupHeader(const QString& title, bool expanded, QWidget* parent = nullptr);

  bool expanded() const { return expanded_; }
  void setExpanded(bool expanded);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool expanded_;
};

// One group of projects: its header, and a body that collapses.
class GroupSection : public QWidget {
  Q_OBJECT

 public:
  // Opens as `expanded` says, which is what the settings store for `id`.
  GroupSection(const std::string& id, const QString& title, bool expanded, QWidget* parent = nullptr);

  const std::string& id() const { return id_; }
  GroupHeader* header() const { return header_; }
  QWidget* body() const { return body_; }
  // The context menu of the header and of the "No projects" line, if any.
  std::function<void(QMenu&)> fillMenu;

 private:
  std::string id_;
  GroupHeader* header_;
  QWidget* body_;
};

class Sidebar : public QWidget {
  Q_OBJECT

 public:
  Sidebar(Dashboard& dashboard, QWidget* parent = nullptr);
  ~Sidebar() override;

  // Takes the dashboard's page, the model's snapshot and busy state: the
  // rows' highlights, the Review count and the groups. The groups are built
  // again only when they changed; the list keeps its scroll.
  void refresh();

  // The seven page rows, then each shown group's project rows.
  std::vector<NavRow*> rows() const;
  std::vector<GroupSection*> sections() const;
  QScrollArea* list() const { return list_; }
  QAbstractButton* addButton() const { return add_; }
  QMenu* addMenu() const { return addMenu_; }
  CircleButton* settingsButton() const { return settings_; }

  // The context menu a row, header or line offers, filled now; none when it has none.
  std::unique_ptr<QMenu> contextMenu(QWidget* item) const;

  // The width the sidebar opens at.
  QSize sizeHint() const override { return {220, 400}; }

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Outline;
  void rebuildGroups();
  void fillProjectMenu(QMenu& menu, const std::string& project) const;
  void fillClientMenu(QMenu& menu, const std::string& client) const;

  Dashboard& dashboard_;
  QScrollArea* list_;
  QVBoxLayout* groups_;
  std::vector<NavRow*> pageRows_;
  std::vector<GroupSection*> sections_;
  std::unique_ptr<Outline> outline_;
  QAbstractButton* add_;
  QMenu* addMenu_;
  CircleButton* settings_;
  bool started_ = false;
};

}  // namespace pendrel
