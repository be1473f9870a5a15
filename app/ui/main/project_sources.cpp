// The GitHub row, the folder list, and adding, removing and linking folders through the model.
#include "app/ui/main/project_sources.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/model/core/activity_records.h"
#include "app/navigation/project_folders.h"
#include "app/ui/editors/busy_hold.h"
#include "app/ui/kit/selectable_text.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/main/page_parts.h"

namespace pendrel {

namespace {

// A non-native dialog: the desktop's own dialogs cannot choose several folders at once.
std::optional<QStringList> chooseInDialog(QWidget* parent, const QString& project) {
  QFileDialog dialog(parent);
  dialog.setObjectName("add-folders-dialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>()) {
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  }
  dialog.setLabelText(QFileDialog::Accept, "Add to " + actionText(project));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.selectedFiles();
}

SheetButton* smallButton(Dashboard& dashboard, const QString& text, const char* name, QWidget* parent) {
  auto* button = new SheetButton(text, SheetButton::Kind::secondary, parent);
  button->setObjectName(name);
  holdWhileBusy(*button, dashboard.model());
  return button;
}

QWidget* folderRow(Dashboard& dashboard, const Project& project, const FolderSource& source) {
  auto* row = new QWidget;
  row->setObjectName("folder-row");
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 2, 0, 2);
  layout->setSpacing(8);
  layout->addWidget(symbolLabel("folder", Theme::secondary, 14, row));

  auto* names = new QVBoxLayout;
  names->setSpacing(1);
  names->addWidget(textLabel(qText(lastPathComponent(source.path)), TextStyle::body, Theme::text, std::nullopt, row));
  auto* path = new SelectableText(qText(source.path), TextStyle::caption, Theme::secondary, std::nullopt, row);
  path->setObjectName("folder-path");
  names->addWidget(path);
  layout->addLayout(names, 1);

  const QString repo = source.repo ? qText(*source.repo) : QString();
  switch (ProjectFolders::repositoryPart(source, project)) {
    case ProjectFolders::RepositoryPart::none: break;
    case ProjectFolders::RepositoryPart::linked: {
      auto* label = new QWidget(row);
      label->setObjectName("folder-repo-linked");
      auto* line = new QHBoxLayout(label);
      line->setContentsMargins(0, 0, 0, 0);
      line->setSpacing(4);
      line->addWidget(symbolLabel("checkmark.circle", Theme::secondary, 11, label));
      line->addWidget(textLabel(repo, TextStyle::caption, Theme::secondary, std::nullopt, label));
      layout->addWidget(label);
      break;
    }
    case ProjectFolders::RepositoryPart::other: {
      QLabel* label = textLabel(repo, TextStyle::caption, Theme::secondary, std::nullopt, row);
      label->setObjectName("folder-repo-other");
      layout->addWidget(label);
      break;
    }
    case ProjectFolders::RepositoryPart::offer: {
      SheetButton* link = smallButton(dashboard, "Link " + repo, "link-folder-repo", row);
      link->setToolTip("Use this folder's GitHub repository for pull request matching");
      QObject::connect(link, &SheetButton::clicked, &dashboard, [&dashboard, project, repo = *source.repo] {
        dashboard.model().updateRepository(project, repo, dashboard.recorder());
      });
      layout->addWidget(link);
      break;
    }
  }

  auto* remove = new SymbolButton("minus.circle", qText("Remove folder " + source.path), row);
  remove->setObjectName("remove-folder");
  remove->setToolTip(plainToolTip(qText("Stop sending this folder's work to " + project.name)));
  holdWhileBusy(*remove, dashboard.model());
  QObject::connect(remove, &SymbolButton::clicked, &dashboard, [&dashboard, project, path = source.path] {
    dashboard.model().removeFolder(project, path);
  });
  layout->addWidget(remove);
  return row;
}

}  // namespace

FolderChooser& folderChooser() {
  static FolderChooser chooser = chooseInDialog;
  return chooser;
}

QWidget* gitHubRow(Dashboard& dashboard, const Project& project) {
  auto* row = new QWidget;
  row->setObjectName("github-row");
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(textLabel(qText(ProjectFolders::gitHubTitle(project)), TextStyle::body, Theme::text, QFont::Medium, row));
  layout->addStretch(1);
  SheetButton* manage =
      smallButton(dashboard, qText(ProjectFolders::gitHubButton(project)), "manage-github", row);
  QObject::connect(manage, &SheetButton::clicked, &dashboard,
                   [&dashboard, project] { dashboard.setSheet(Sheet{Sheet::Repository{project}}); });
  layout->addWidget(manage);
  return row;
}

QWidget* projectSources(Dashboard& dashboard, const Project& project) {
  auto* list = new QWidget;
  list->setObjectName("project-sources");
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 6, 0, 0);
  column->setSpacing(6);

  auto* header = new QHBoxLayout;
  header->addWidget(textLabel("Folders", TextStyle::body, Theme::text, QFont::Medium, list));
  header->addStretch(1);
  SheetButton* add = smallButton(dashboard, QString::fromUtf8("Add folder\u2026"), "add-folder", list);
  QObject::connect(add, &SheetButton::clicked, &dashboard, [&dashboard, project] { addFolder(dashboard, project); });
  header->addWidget(add);
  column->addLayout(header);

  QLabel* explanation =
      textLabel(qText(ProjectFolders::explanation(project)), TextStyle::caption, Theme::secondary, std::nullopt, list);
  explanation->setObjectName("folders-explanation");
  explanation->setWordWrap(true);
  column->addWidget(explanation);
  for (const FolderSource& source : ProjectFolders::sources(project)) column->addWidget(folderRow(dashboard, project, source));
  return list;
}

void addFolder(Dashboard& dashboard, const Project& project) {
  const std::optional<QStringList> chosen = folderChooser()(&dashboard, qText(project.name));
  if (!chosen || chosen->isEmpty()) return;
  std::vector<std::string> folders;
  for (const QString& folder : *chosen) folders.push_back(folder.toStdString());
  dashboard.model().addFolders(project, std::move(folders));
}

}  // namespace pendrel
