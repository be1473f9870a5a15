// The values the provider sheets hand back: credentials, aliases and project choices.
#include "app/ui/menubar/core/provider_sheet_values.h"

#include <gtest/gtest.h>

#include "app/model/core/snapshot.h"

namespace pendrel {
namespace {

TEST(ProviderSheetValues, TheCredentialIsTrimmedAndHiggsfieldJoinsBothParts) {
  const struct {
    AIProvider provider;
    const char* keyID;
    const char* secret;
    std::optional<std::string> sent;
  } table[] = {
      {AIProvider::fal, "", "  fal-key\n", "fal-key"},
      {AIProvider::fal, "", " \t\n", std::nullopt},
      {AIProvider::replicate, "ignored", "r8_token", "r8_token"},
      {AIProvider::higgsfield, " id-1 ", " secret-2\n", "id-1:secret-2"},
      {AIProvider::higgsfield, "", "secret-2", std::nullopt},
      {AIProvider::higgsfield, "id-1", "  ", std::nullopt},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.secret);
    EXPECT_EQ(providerCredential(row.provider, row.keyID, row.secret), row.sent);
  }
}

TEST(ProviderSheetValues, AliasesAndProjectChoices) {
  EXPECT_EQ(initialAlias({"k1", "k1", std::nullopt, std::nullopt, {}}), "");
  EXPECT_EQ(initialAlias({"k1", "Renders", std::nullopt, std::nullopt, {}}), "Renders");
  EXPECT_EQ(sentAlias(AIProvider::higgsfield, "  "), "");
  EXPECT_EQ(sentAlias(AIProvider::higgsfield, " Renders "), "Renders");
  EXPECT_EQ(sentAlias(AIProvider::fal, "Renders"), std::nullopt);

  Project alpha;
  alpha.name = "Alpha";
  alpha.client = "Acme";
  Project beta;
  beta.name = "Beta";
  const auto choices = projectChoices({alpha, beta});
  using Choice = std::pair<std::optional<std::string>, std::string>;
  EXPECT_EQ(choices, (std::vector<Choice>{{std::nullopt, "Unassigned"}, {"Alpha", "Alpha / Acme"}, {"Beta", "Beta"}}));
  EXPECT_EQ(assignmentText({"k", "n", "Alpha", "Acme", {}}), "Alpha / Acme");
  EXPECT_EQ(assignmentText({"k", "n", "Beta", std::nullopt, {}}), "Beta");
}

}  // namespace
}  // namespace pendrel
