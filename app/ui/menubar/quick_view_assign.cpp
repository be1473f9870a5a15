// The tray panel's assign menu: classifying the current block and saving an "always send" rule.
#include <QFuture>
#include <QMenu>

#include "app/runner/gui_thread.h"
#include "app/ui/kit/project_color.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/menubar/core/assign_menu.h"
#include "app/ui/menubar/quick_view.h"

namespace pendrel {

namespace {

// The failure a finished future carries, or none.
template <class T>
std::exception_ptr failureOf(QFuture<T>& future) {
  try {
    future.waitForFinished();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

}  // namespace

void MenuBarQuickView::fillAssignMenu(QMenu& menu, const FocusRow& row) {
  std::vector<std::string> names;
  if (const auto& snapshot = model_.snapshot()) {
    for (const Project& project : snapshot->projects) names.push_back(project.name);
  }
  const std::vector<std::string> projects = AssignMenu::sortedProjects(std::move(names));
  std::optional<std::string> host;
  if (const auto& tab = recorder_.lastChromeTab()) host = tab->address.host;
  std::optional<std::string> profileName;
  if (row.chromeProfileID) profileName = recorder_.chromeProfileName(*row.chromeProfileID);
  const AlwaysSendTarget target = AssignMenu::target(row, host, profileName);
  const AssignMenu::Entries entries = AssignMenu::entries(row, target, !projects.empty());
  const auto projectAction = [&menu](const std::string& name) {
    const QString title = QString::fromStdString(name);
    return menu.addAction(ProjectColor::menuDot(title), actionText(title));
  };
  if (entries.thisBlock) {
    menu.addSection("This block");
    for (const std::string& name : projects) {
      connect(projectAction(name), &QAction::triggered, this,
              [this, row, name] { classify(row, {"--project=" + name}); });
    }
    if (entries.unassign) {
      connect(menu.addAction("Unassign"), &QAction::triggered, this, [this, row] { classify(row, {"--unassign"}); });
    }
    if (entries.ignore) {
      connect(menu.addAction("Ignore"), &QAction::triggered, this, [this, row] { classify(row, {"--ignore"}); });
    }
  }
  menu.addSection(QString::fromStdString(entries.alwaysHeading));
  for (const std::string& name : projects) {
    connect(projectAction(name), &QAction::triggered, this,
            [this, target, name, row] { saveRule(target, name, row); });
  }
  if (entries.createProject) {
    connect(menu.addAction(QString::fromUtf8("Create a project\u2026")), &QAction::triggered, this, [this] {
      hide();
      actions_.openMain();
    });
  }
}

void MenuBarQuickView::command(std::vector<std::string> arguments, std::function<void(std::exception_ptr)> done) {
  runner_(std::move(arguments), this, [done = std::move(done)](const Ledger::Outcome& outcome) { done(outcome.error); });
}

void MenuBarQuickView::classify(const FocusRow& row, std::vector<std::string> extra) {
  run([this, arguments = AssignMenu::classifyArguments(row, extra)](auto done) { command(arguments, done); });
}

void MenuBarQuickView::saveRule(const AlwaysSendTarget& target, const std::string& project, const FocusRow& row) {
  const std::optional<FocusRule> existing = target.existing(recorder_.rules());
  run([this, target, project, row, existing](std::function<void(std::exception_ptr)> done) {
    // Each step runs once the one before it succeeded; the first failure ends the change.
    const auto pastBlocks = [this, target, project, row, done] {
      GuiThread::whenEnded(recorder_.assignPastBlocks(target, project, row.id), this,
                           [done](QFuture<int> ended) { done(failureOf(ended)); });
    };
    const auto ownBlock = [this, project, row, done, pastBlocks] {
      if (!AssignMenu::classifiesRow(row)) return pastBlocks();
      command(AssignMenu::classifyArguments(row, {"--project=" + project}),
              [done, pastBlocks](std::exception_ptr failure) { failure ? done(failure) : pastBlocks(); });
    };
    if (existing && existing->project == project) return ownBlock();
    GuiThread::whenEnded(recorder_.applyRuleChange(target.saveArguments(project, existing)), this,
                         [done, ownBlock](QFuture<void> ended) {
                           const std::exception_ptr failure = failureOf(ended);
                           failure ? done(failure) : ownBlock();
                         });
  });
}

void MenuBarQuickView::run(Work work) {
  saving_ = true;
  error_.reset();
  rebuild();
  work([this](std::exception_ptr failure) {
    if (failure) {
      error_ = Ledger::failureDescription(failure);
      saving_ = false;
      return rebuild();
    }
    afterLoad_ = [this] {
      model_.reload();
      saving_ = false;
      rebuild();
    };
    ++reloads_;
    if (!visible_) return std::exchange(afterLoad_, nullptr)();
    requestLoad();
  });
}

}  // namespace pendrel
