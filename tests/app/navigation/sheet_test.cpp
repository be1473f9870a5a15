#include "app/navigation/sheet.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

TEST(Sheet, TheIdentityDependsOnTheKindAlone) {
  const Sheet newClient{Sheet::Client{}};
  const Sheet acme{Sheet::Client{"Acme"}};
  const Sheet clientTerms{Sheet::Billing{BillingEditor::Scope::client, "Acme"}};
  const Sheet projectTerms{Sheet::Billing{BillingEditor::Scope::project, "Website"}};
  EXPECT_EQ(newClient.id(), "client");
  EXPECT_EQ(acme.id(), newClient.id());
  EXPECT_EQ(clientTerms.id(), "billing");
  EXPECT_EQ(projectTerms.id(), clientTerms.id());
  EXPECT_NE(acme.id(), clientTerms.id());
}

}  // namespace
}  // namespace pendrel
