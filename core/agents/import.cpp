// The import contract: item JSON form, statistics document, source listing and signatures.
#include "core/agents/import.h"

#include "core/agents/log_files.h"

namespace pendrel {

JSON ImportItem::toJSON() const {
  struct Form {
    JSON operator()(const Entry& entry) const {
      JSON row = JSON::object();
      for (const auto& [column, cell] : entry.row.fields()) row.set(column, cell.json());
      JSON result = JSON::object({{"entry", std::move(row)}});
      if (entry.inherit) result.set("inherit", *entry.inherit);
      return result;
    }
    JSON operator()(const Remove& remove) const { return JSON::object({{"remove", remove.id}}); }
    JSON operator()(const Limits& limits) const {
      return JSON::object({{"limits", limits.document}, {"provider", limits.provider}});
    }
  };
  return std::visit(Form{}, value);
}

std::vector<ImportItem> collectItems(const std::function<void(const ItemSink& sink)>& make) {
  std::vector<ImportItem> items;
  make(ItemSink([&](ImportItem&& item) { items.push_back(std::move(item)); },
                [&](std::size_t count) { items.reserve(items.size() + count); }));
  return items;
}

std::vector<ImportItem> FileReader::operator()(const std::string& path, ImportStats& stats) const {
  if (whole_) return whole_(path, stats);
  return collectItems([&](const ItemSink& sink) { streamed_(path, stats, sink); });
}

void FileReader::operator()(const std::string& path, ImportStats& stats, const ItemSink& sink) const {
  if (streamed_) return streamed_(path, stats, sink);
  for (ImportItem& item : whole_(path, stats)) sink(std::move(item));
}

void ImportStats::setDirectories(const std::string& name, std::vector<std::string> paths) {
  for (auto& [existing, folders] : directories) {
    if (existing == name) {
      folders = std::move(paths);
      return;
    }
  }
  directories.emplace_back(name, std::move(paths));
}

JSON ImportStats::json() const {
  JSON folders = JSON::object();
  for (const auto& [name, paths] : directories) folders.set(name, JSON::strings(paths));
  return JSON::object({
      {"files_read", filesRead},
      {"files_unchanged", filesUnchanged},
      {"files_deferred", filesDeferred},
      {"files_outside_window", filesOutsideWindow},
      {"ignored_lines", ignoredLines},
      {"events_processed", eventsProcessed},
      {"directories", std::move(folders)},
      {"source_errors", JSON::strings(sourceErrors)},
  });
}

std::vector<std::string> FileSource::list() const {
  return files ? files() : Log::transcriptFiles(directories);
}

std::string FileSource::signature(const std::string& path) const { return signature(path, Log::status(path)); }

std::string FileSource::signature(const std::string& path, const Log::FileStatus& status) const {
  std::string result = status.signature();
  if (!database) return result;
  try {
    const std::string companion = Log::status(path + "-wal").signature();
    result += '+';
    result += companion;
  } catch (const Log::FileError&) {
  }
  return result;
}

}  // namespace pendrel
