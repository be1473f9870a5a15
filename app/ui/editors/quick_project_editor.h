// The quick project sheet: a project made on the spot from a name, a kind and a client.
#pragma once

#include <functional>

class QWidget;

namespace pendrel {

class SheetFrame;
struct Project;

// A new sheet over `parent`, for the caller to open. It runs its own
// "project add" and, once that succeeded, calls `created` with the project
// and then closes itself; a failure shows in the sheet with everything
// typed kept. While the command runs nothing in the sheet can be used and
// it cannot be dismissed.
SheetFrame* quickProjectEditor(std::function<void(const Project&)> created, QWidget* parent = nullptr);

}  // namespace pendrel
