// FileReveal: shows a file or folder selected in the desktop's file manager.
#pragma once

#include <string>

namespace pendrel::FileReveal {

// Asks the session's file manager (org.freedesktop.FileManager1.ShowItems) to
// show the item selected; when no file manager answers, opens the folder that
// holds it. Returns at once and reports nothing: the file manager decides
// what to show for a path that does not exist.
void show(const std::string& path);

}  // namespace pendrel::FileReveal
