// The project's repository and folders on its Settings tab: the GitHub row, the refresh line and the folder list.
#pragma once

#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace pendrel {

class Dashboard;
struct Project;

// Asks for folders to add to the project; nothing when the user cancels.
// The program's chooser is a non-native folder dialog allowing several
// folders, its accept button "Add to <project>"; tests put their own.
using FolderChooser = std::function<std::optional<QStringList>(QWidget* parent, const QString& project)>;
FolderChooser& folderChooser();

// The repository linked to the project, or "GitHub", with "Manage…" or "Link repository…".
QWidget* gitHubRow(Dashboard& dashboard, const Project& project);

// "Folders" with "Add folder…", what the mapping does, and a row per folder
// with its repository and its remove button.
QWidget* projectSources(Dashboard& dashboard, const Project& project);

// Asks for folders and, unless cancelled, maps them to the project through the model.
void addFolder(Dashboard& dashboard, const Project& project);

}  // namespace pendrel
