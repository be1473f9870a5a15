// The main window's billing sheet as the program fills its slot: the terms editor, held while the model is busy.
#include <gtest/gtest.h>

#include <QDialog>

#include "app/model/ledger_model.h"
#include "app/program/pendrel_app.h"
#include "app/ui/editors/billing_sheet.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/main/main_window.h"
#include "app/ui/main/sheet_presenter.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

TEST(BillingSlotTest, TheBillingSheetOpensForAClientAndHoldsItsSaveWhileTheModelIsBusy) {
  test::freshApplication();
  PendrelLifecycle lifecycle;
  PendrelApp app(lifecycle);
  Dashboard& dashboard = app.mainWindow().dashboard();
  dashboard.setSheet(Sheet{Sheet::Billing{BillingEditor::Scope::client, "Acme"}});
  ASSERT_NE(dashboard.sheetPresenter()->dialog(), nullptr);
  auto* sheet = dashboard.sheetPresenter()->dialog()->findChild<BillingSheet*>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->form().arguments().at(2), "--client=Acme");
  EXPECT_TRUE(sheet->primaryButton()->isEnabled());

  LedgerModel::Done finish;
  lifecycle.ledger().perform("Working\u2026", [&](LedgerModel::Done done) { finish = std::move(done); });
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  finish(nullptr);
  EXPECT_TRUE(sheet->primaryButton()->isEnabled());
  dashboard.setSheet(std::nullopt);
}

}  // namespace
}  // namespace pendrel
