// Configuration: the saved and automatic rules of a busy ledger, for the benchmarks that match against them.
#pragma once

#include <string>
#include <vector>

#include "app/recorder/core/focus_rule.h"

namespace pendrel::bench {

// A configuration of the size a busy ledger reaches, in which no saved rule
// matches the sample, so every tick makes both passes.
struct Configuration {
  std::vector<FocusRule> saved;
  std::vector<FocusRule> automatic;

  Configuration() {
    const char* fields[] = {"app", "window", "domain", "url"};
    for (int i = 0; i < 500; ++i) {
      const std::string n = std::to_string(i);
      FocusRule rule{.id = "rule-" + n, .field = fields[i % 4], .keyword = {}, .project = "Project " + n};
      switch (i % 4) {
        case 0:
          rule.keyword = "Application " + n;
          if (i % 8 == 0) rule.appID = "com.example.app" + n;
          break;
        case 1:
          rule.keyword = "Ticket ÄB-" + n + " review";
          if (i % 3 == 0) rule.appScope = "Editor " + n;
          break;
        case 2:
          rule.keyword = "site" + n + ".example.org";
          break;
        case 3:
          rule.keyword = "https://docs.example.com/space" + n;
          if (i % 2 == 0) rule.chromeProfileID = "Profile " + n;
          break;
      }
      saved.push_back(rule);
    }
    for (int i = 0; i < 200; ++i) {
      const std::string n = std::to_string(i);
      automatic.push_back(
          {.id = "auto-" + n, .field = "window", .keyword = "Projekt Ñame " + n, .project = "Projekt Ñame " + n,
           .automatic = "project"});
    }
  }
};

}  // namespace pendrel::bench
