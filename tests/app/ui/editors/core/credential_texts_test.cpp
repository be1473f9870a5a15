#include "app/ui/editors/core/credential_texts.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

TEST(CredentialTextsTest, TogglTextsOfBothForms) {
  const CredentialTexts off = togglTokenTexts(false);
  const CredentialTexts on = togglTokenTexts(true);
  EXPECT_EQ(off.title, "Connect Toggl Track");
  EXPECT_EQ(on.title, "Manage Toggl Track");
  EXPECT_EQ(off.explanation,
            "Quillfen sends your token to Toggl Track to read project names and time entries. The token is stored "
            "in the keyring.");
  EXPECT_EQ(off.linkTitle, "Find your API token in Toggl Track");
  EXPECT_EQ(off.fieldLabel, "API token");
  EXPECT_EQ(on.fieldLabel, "New API token");
  EXPECT_EQ(on.disconnectHelp, "Remove the saved token and keep previously imported time");
  EXPECT_EQ(off.primary, "Connect");
  EXPECT_EQ(on.primary, "Update token");
  EXPECT_EQ(off.width, 445);
}

TEST(CredentialTextsTest, OpenRouterTextsOfBothForms) {
  const CredentialTexts off = openRouterKeyTexts(false);
  const CredentialTexts on = openRouterKeyTexts(true);
  EXPECT_EQ(off.title, "Connect OpenRouter");
  EXPECT_EQ(on.title, "Manage OpenRouter connection");
  EXPECT_EQ(off.explanation,
            "Quillfen syncs the last 30 completed UTC days. Your management key is stored in the keyring.");
  EXPECT_EQ(off.linkTitle, "Manage keys on OpenRouter");
  EXPECT_EQ(off.fieldLabel, "Management key");
  EXPECT_EQ(on.fieldLabel, "New management key");
  EXPECT_EQ(on.disconnectHelp, "Remove the saved key and clear cached OpenRouter activity");
  EXPECT_EQ(off.primary, "Connect");
  EXPECT_EQ(on.primary, "Update key");
  EXPECT_EQ(on.width, 420);
}

TEST(CredentialTextsTest, HandsBackTheTrimmedCredentialOnlyWhenSomethingIsTyped) {
  EXPECT_EQ(typedCredential(" sk-or-v1 abc\n"), "sk-or-v1 abc");
  EXPECT_EQ(typedCredential("\ttoken"), "token");
  EXPECT_EQ(typedCredential(" \t\r\n "), std::nullopt);
  EXPECT_EQ(typedCredential(""), std::nullopt);
}

}  // namespace
}  // namespace pendrel
