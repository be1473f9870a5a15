// Stored signatures: every look-up agrees with a plain map, over growth, long and empty texts and repeated keys.
#include "core/agents/stored_signatures.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace pendrel {
namespace {

TEST(StoredSignaturesTest, AgreesWithAPlainMap) {
  Sync::StoredSignatures stored;
  std::map<std::string, std::string> expected;
  const auto add = [&](const std::string& key, const std::string& signature) {
    stored.add(key, signature);
    expected.emplace(key, signature);
  };
  EXPECT_EQ(stored.find("codex:/a.jsonl"), std::nullopt);
  // Enough keys to grow the index several times, with keys sharing long prefixes.
  for (int i = 0; i < 5000; ++i) {
    add("claude:/home/someone/.claude/projects/p" + std::to_string(i % 37) + "/" + std::to_string(i) + ".jsonl",
        std::to_string(i) + ":1700000000" + std::to_string(i) + ":" + std::to_string(i * 7));
  }
  add("", "empty key");
  add("empty signature", "");
  // Longer than a block of kept text, and one that starts the next block.
  add(std::string(300000, 'k'), std::string(70000, 's'));
  add("after the long one", "12:34:56");
  // The first signature of a key stays, as a primary key keeps one row.
  add("claude:/home/someone/.claude/projects/p0/0.jsonl", "replaced");
  add("", "replaced");
  EXPECT_EQ(stored.size(), expected.size());
  for (const auto& [key, signature] : expected) EXPECT_EQ(stored.find(key), signature) << key.substr(0, 60);
  for (const std::string& missing : std::vector<std::string>{"claude:/home/someone/.claude/projects/p0/5000.jsonl",
                                                             "codex:", "k", std::string(300001, 'k'), "after the long on"}) {
    EXPECT_EQ(stored.find(missing), std::nullopt) << missing.substr(0, 60);
  }
}

}  // namespace
}  // namespace pendrel
