// The entry sheet: human minutes or an expense logged by hand for one project.
#pragma once

#include <functional>
#include <string>

#include "app/model/core/activity_records.h"
#include "app/navigation/editor_commands.h"

class QWidget;

namespace pendrel {

class SheetFrame;

// Each press of its primary button (Return) hands the normalised values to
// `save`; the sheet never closes itself. `currency` is the ledger's code.
SheetFrame* entryEditor(const Project& project, bool isExpense, const std::string& currency,
                        std::function<void(const EditorCommands::EntryResult&)> save, QWidget* parent = nullptr);

}  // namespace pendrel
