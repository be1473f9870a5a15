// The client sheet: a client's name and its icon, chosen from an image file.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>

#include "app/navigation/editor_commands.h"

class QWidget;

namespace pendrel {

class SheetFrame;

// Asks for one image file; empty when the user cancels.
using ImageFilePicker = std::function<QString(QWidget* parent)>;
QString pickImageFile(QWidget* parent);

// Each press of its primary button (Return) hands the trimmed name and the
// icon to `save`: a new PNG's path, "" once removed, nothing when unchanged.
// Icons are written to `iconFolder`; the sheet never closes itself.
SheetFrame* clientEditor(std::optional<std::string> previous,
                         std::function<void(const EditorCommands::ClientResult&)> save, QString iconFolder,
                         ImageFilePicker pick = pickImageFile, QWidget* parent = nullptr);

}  // namespace pendrel
