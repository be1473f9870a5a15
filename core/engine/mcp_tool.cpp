// MCPTool: the property builders, the input schema and the argument check.
#include "core/engine/mcp_tool.h"

#include <algorithm>

#include "core/engine/base/error.h"

namespace pendrel {
namespace {

const JSON* propertySchema(const JSON::Object& properties, const std::string& key) {
  for (const auto& [name, schema] : properties) {
    if (name == key) return &schema;
  }
  return nullptr;
}

bool fitsType(const std::string& type, const JSON& value) {
  if (type == "string") return value.kind() == JSON::Kind::string;
  if (type == "integer") return value.intValue().has_value();
  if (type == "boolean") return value.kind() == JSON::Kind::boolean;
  if (type == "object") return value.kind() == JSON::Kind::object;
  if (type == "array") {
    const JSON::Array* items = value.arrayValue();
    return items && std::all_of(items->begin(), items->end(),
                                [](const JSON& item) { return item.kind() == JSON::Kind::string; });
  }
  // Type names the check does not know are not checked.
  return true;
}

// Whether the value fits the property's "type" (when that is a text) and
// "enum" (when that is a list).
bool fits(const JSON& schema, const JSON& value) {
  if (const auto type = schema["type"].stringValue(); type && !fitsType(*type, value)) return false;
  if (const JSON::Array* choices = schema["enum"].arrayValue()) {
    return std::any_of(choices->begin(), choices->end(), [&](const JSON& choice) { return choice == value; });
  }
  return true;
}

JSON described(const char* type, std::string description) {
  return JSON::object({{"type", type}, {"description", std::move(description)}});
}

}  // namespace

JSON MCPTool::inputSchema() const {
  return JSON::object({{"type", "object"},
                       {"properties", JSON(properties)},
                       {"required", JSON::strings(required)},
                       {"additionalProperties", false}});
}

JSON MCPTool::operationParams(const JSON& arguments) const {
  static const JSON::Object none;
  const JSON::Object* given = arguments.isNull() ? &none : arguments.pairs();
  if (!given) throw EngineError::invalid("Tool arguments must be an object");
  for (const auto& name : required) {
    const bool present = std::any_of(given->begin(), given->end(), [&](const JSON::Pair& pair) {
      return pair.first == name && !pair.second.isNull();
    });
    if (!present) throw EngineError::invalid("Missing required argument: " + name);
  }
  JSON::Object params = fixed;
  for (const auto& [key, value] : *given) {
    const JSON* schema = propertySchema(properties, key);
    if (!schema) throw EngineError::invalid("Unknown argument: " + key);
    if (value.isNull()) continue;
    if (!fits(*schema, value)) throw EngineError::invalid("Invalid value for " + key);
    const auto renamed = rename.find(key);
    params.emplace_back(renamed == rename.end() ? key : renamed->second, value);
  }
  return JSON(std::move(params));
}

namespace MCPTools {

JSON string(std::string description, const std::optional<std::vector<std::string>>& choices,
            const std::optional<std::string>& format) {
  JSON schema = JSON::object({{"type", "string"}});
  if (format) schema.set("format", *format);
  if (choices) schema.set("enum", JSON::strings(*choices));
  schema.set("description", std::move(description));
  return schema;
}

JSON integer(std::string description) { return described("integer", std::move(description)); }

JSON boolean(std::string description) { return described("boolean", std::move(description)); }

JSON strings(std::string description) {
  return JSON::object({{"type", "array"},
                       {"items", JSON::object({{"type", "string"}})},
                       {"description", std::move(description)}});
}

}  // namespace MCPTools
}  // namespace pendrel
