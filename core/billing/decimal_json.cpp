// DecimalJSON: compact JSON text with bare exact-decimal numbers.
#include "core/billing/decimal_json.h"

#include "core/engine/base/json.h"

namespace pendrel::DecimalJSON {
namespace {

std::string joined(const std::vector<std::string>& items, char open, char close) {
  std::string out(1, open);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ",";
    out += items[i];
  }
  return out + close;
}

}  // namespace

std::string quoted(std::string_view text) { return JSON(std::string(text)).pythonText(std::nullopt); }

std::string member(std::string_view key, std::string_view value) { return quoted(key) + ":" + std::string(value); }

std::string object(const std::vector<std::string>& members) { return joined(members, '{', '}'); }

std::string array(const std::vector<std::string>& items) { return joined(items, '[', ']'); }

std::string amounts(const std::map<std::string, PyDecimal, std::less<>>& values) {
  std::vector<std::string> members;
  for (const auto& [label, amount] : values) members.push_back(member(label, amount.plain()));
  return object(members);
}

}  // namespace pendrel::DecimalJSON
