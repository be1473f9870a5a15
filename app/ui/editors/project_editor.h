// The project sheet: a new or existing project's name, client, kind, colour and folder.
#pragma once

#include <functional>

#include "app/navigation/editor_commands.h"
#include "app/ui/editors/core/project_editor_model.h"

class QWidget;

namespace pendrel {

class SheetFrame;

// Each press of its primary button (Return) hands the five values to `save`;
// the sheet never closes itself.
SheetFrame* projectEditor(ProjectEditorModel::Inputs inputs,
                          std::function<void(const EditorCommands::ProjectResult&)> save, QWidget* parent = nullptr);

}  // namespace pendrel
