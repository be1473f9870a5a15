// FakeProvider: answers a ProviderUsageAPI's requests from fixture files and texts, and keeps what was asked.
#pragma once

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/services/provider_usage_api.h"

namespace pendrel::test {

// 2026-03-01T00:30:00Z: the window runs from 2026-01-30 up to 2026-03-01.
inline constexpr std::int64_t kFetchNow = 1772325000000;

inline std::string providerFixture(const std::string& name) {
  std::ifstream file(std::string(PENDREL_FIXTURES_DIR) + "/provider_usage/" + name);
  if (!file) throw std::runtime_error("missing fixture " + name);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Answers by request target (path and query, the host left out). An answer
// is a JSON text, "@name" for a fixture file, or "!status" to fail with that
// HTTP status. A target without an answer gets status 404, a message no
// flow gives of its own, and shows in `requested`.
struct FakeProvider {
  std::map<std::string, std::string> answers;
  std::shared_ptr<std::vector<std::string>> requested = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<HTTP::Headers> headers = std::make_shared<HTTP::Headers>();

  ProviderUsageAPI::Getter getter() const {
    return [answers = answers, requested = requested, headers = headers](const std::string& url,
                                                                         const HTTP::Headers& sent) {
      const std::string target = url.substr(url.find('/', url.find("://") + 3));
      requested->push_back(target);
      *headers = sent;
      const auto found = answers.find(target);
      const std::string answer = found == answers.end() ? "!404" : found->second;
      if (answer.starts_with("!")) throw HTTP::Failure::status(std::stoi(answer.substr(1)), "");
      return JSON::parse(answer.starts_with("@") ? providerFixture(answer.substr(1)) : answer, true);
    };
  }
  ProviderUsageAPI api(AIProvider provider, const std::string& credential = "credential-0123") const {
    return ProviderUsageAPI(provider, provider == AIProvider::higgsfield ? "key-id:" + credential : credential,
                            kFetchNow, getter());
  }
};

}  // namespace pendrel::test
