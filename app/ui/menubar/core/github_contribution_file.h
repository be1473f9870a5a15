// counts.json: the GitHub contribution cache's file, its place, its text and its reading.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/ui/menubar/core/github_contribution_records.h"

namespace pendrel::GitHubContributionFile {

// <cache root>/com.velmorrow.pendrel/GitHub-contributions-v1/counts.json; the
// folder's name carries the format's version.
std::string path(const std::string& cacheRoot);

// One JSON array without white space, in the given order: per entry its
// "key" {"repo", "author", "range" {"start", "endExclusive", "timezone"}}
// and, only when present, "commits" and "pullRequests" {"value", "fetchedAt"}
// with fetchedAt in seconds since 2001-01-01 UTC.
std::string encode(const std::vector<GitHubContributions::Entry>& entries);

// The entries of such a text, keyed; of two with one key the later
// lastUpdated wins, and on a tie the one further down. Nothing when the text
// is not an array or any element is not a well-formed entry.
std::optional<std::unordered_map<GitHubContributions::Key, GitHubContributions::Entry>> decode(std::string_view text);

// The file's entries; empty when it is missing, unreadable or damaged.
std::unordered_map<GitHubContributions::Key, GitHubContributions::Entry> read(const std::string& path);

// Replaces the file whole (mode 0600) after making its folders 0700.
// Throws std::filesystem::filesystem_error when either fails.
void write(const std::string& path, const std::vector<GitHubContributions::Entry>& entries);

}  // namespace pendrel::GitHubContributionFile
