// Each editor slot of the main window made from its sheet in the editors library.
#include "app/program/editor_views.h"

#include "app/ui/editors/assignment_editor.h"
#include "app/ui/editors/billing_sheet.h"
#include "app/ui/editors/busy_hold.h"
#include "app/ui/editors/client_editor.h"
#include "app/ui/editors/custom_period_editor.h"
#include "app/ui/editors/entry_editor.h"
#include "app/ui/editors/project_editor.h"
#include "app/ui/editors/quick_project_editor.h"
#include "app/ui/kit/compact_sheet.h"
#include "app/ui/kit/sheet_frame.h"
#include "app/ui/main/dashboard_views.h"
#include "core/platform/folders.h"

namespace pendrel {

void addEditorViews(DashboardViews& views) {
  views.projectEditor = [](LedgerModel&, const EditorInput::Project& input) -> QWidget* {
    return projectEditor({input.folder, input.existing, input.clients, input.initialClient, input.selfClient},
                         input.save);
  };
  views.assignEditor = [](LedgerModel&, const EditorInput::Assign& input) -> QWidget* {
    return assignmentEditor(input.activity, input.projects, input.save, input.newProject);
  };
  views.entryEditor = [](LedgerModel&, const EditorInput::Entry& input) -> QWidget* {
    return entryEditor(input.project, input.isExpense, input.currency, input.save);
  };
  views.repositoryEditor = [](LedgerModel& model, const EditorInput::Repository& input) -> QWidget* {
    CompactSheet* sheet = repositoryEditor(input.project, input.save);
    // The window holds the saves of kit frames; this sheet is a compact column.
    holdSaveWhileBusy(*sheet, model);
    return sheet;
  };
  views.clientEditor = [](LedgerModel&, const EditorInput::Client& input) -> QWidget* {
    return clientEditor(input.previous, input.save, QString::fromStdString(userTemporaryFolder()));
  };
  views.quickProjectEditor = [](LedgerModel&, const EditorInput::QuickProject& input) -> QWidget* {
    return quickProjectEditor(input.created);
  };
  // The window holds the billing sheet's save while the model is busy.
  views.billingEditor = [](LedgerModel&, const EditorInput::Billing& input) -> QWidget* {
    return new BillingSheet(input.scope, input.name, input.terms, input.save);
  };
  views.customPeriodEditor = [](LedgerModel&, const EditorInput::CustomPeriod& input) -> QWidget* {
    return customPeriodEditor(input.range, input.apply);
  };
}

}  // namespace pendrel
