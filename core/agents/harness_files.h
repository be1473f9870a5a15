// H: the harness readers' file helpers: environment roots, path pieces, the wildcard matcher, the folder walk and glob, file lists, whole JSON files and a path rebuilt from its components.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/engine/base/json.h"

namespace pendrel::H {

// The home folder of the agent folders.
std::string home();
// The comma-separated folders of the variable, else the defaults; de-duplicated by real path.
std::vector<std::string> envRoots(const char* variable, const std::vector<std::string>& defaults);

// Path pieces, on the text alone. The last component ("/a/b/" gives "b", "/" gives "").
std::string name(const std::string& path);
// The path without its last component ("/a" gives "/", a bare name "").
std::string parent(const std::string& path);
// The name without its last suffix; a name whose only "." leads is kept whole.
std::string stem(const std::string& path);
// The name's last suffix with its "."; "" when there is none.
std::string suffix(const std::string& path);
// "/" followed by the non-empty components, whether the path is absolute or not.
std::vector<std::string> parts(const std::string& path);

// The whole name matches the pattern: "*" any run of scalars, "?" one scalar,
// case-sensitive, a leading "." not special.
bool matches(std::string_view name, std::string_view pattern);
// The folder's entries as paths, in listing order; none when it cannot be listed.
std::vector<std::string> children(const std::string& folder);
// The folder, then depth first every folder below it; linked folders are not entered.
std::vector<std::string> recursiveFolders(const std::string& folder);
// The paths under the root that the pattern's "/"-separated parts ("**",
// literal names, wildcard names) reach; duplicates possible.
std::vector<std::string> glob(const std::string& root, const std::string& pattern);

using Skip = std::function<bool(const std::string& path)>;
// The regular files (links not followed) the patterns reach under the roots
// that are folders, less those `skip` names; distinct, in pathLess order.
std::vector<std::string> files(const std::vector<std::string>& roots, const std::vector<std::string>& patterns,
                               const Skip& skip = {});
// The de-duplicated paths that are regular files, links followed.
std::vector<std::string> existing(const std::vector<std::string>& paths);

// A whole agent file larger than this is refused before it is read: one
// oversized document would otherwise take the process's memory.
inline constexpr std::size_t largestJSONFile = std::size_t{256} << 20;
// The file parsed as JSON. Throws Log::FileError (a file over
// largestJSONFile is an other read failure, "file larger than 256 MiB") or
// the parser's EngineError.
JSON readJSON(const std::string& path);

}  // namespace pendrel::H

namespace pendrel::Harnesses {

// A path again from a leading run of H::parts: "/" then the rest joined by
// "/", other runs joined by "/"; an empty run gives "".
std::string join(const std::vector<std::string>& components);

}  // namespace pendrel::Harnesses
