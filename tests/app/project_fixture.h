// project: a snapshot's project record with only the fields the views group and route by.
#pragma once

#include <optional>
#include <string>

#include "app/model/core/activity_records.h"

namespace pendrel::test {

inline Project project(std::string name, std::optional<std::string> client, std::string kind = "billable") {
  Project out;
  out.name = std::move(name);
  out.client = std::move(client);
  out.kind = std::move(kind);
  return out;
}

}  // namespace pendrel::test
