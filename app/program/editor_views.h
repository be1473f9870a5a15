// The main window's editor sheets, placed into its table of views.
#pragma once

namespace pendrel {

struct DashboardViews;

// Fills the project, quick project, assignment, entry, repository, client, billing and custom period editors.
void addEditorViews(DashboardViews& views);

}  // namespace pendrel
