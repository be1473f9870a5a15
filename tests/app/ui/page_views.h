// pageBodies: the main window's views with the real page bodies and nothing else, for tests that show pages.
#pragma once

#include "app/ui/main/client_page.h"
#include "app/ui/main/dashboard_views.h"
#include "app/ui/main/list_pages.h"
#include "app/ui/main/overview_page.h"
#include "app/ui/main/project_page.h"

namespace pendrel::test {

inline DashboardViews pageBodies() {
  DashboardViews views;
  views.overview = overviewPage;
  views.clients = clientsPage;
  views.projects = projectsPage;
  views.client = clientPage;
  views.project = projectPage;
  return views;
}

}  // namespace pendrel::test
