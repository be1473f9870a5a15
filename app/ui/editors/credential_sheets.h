// The sheets that connect, replace or disconnect Toggl Track's API token and OpenRouter's management key.
#pragma once

#include <functional>
#include <optional>
#include <string>

class QLineEdit;
class QWidget;

namespace pendrel {

class CompactSheet;
class LedgerModel;

// The trimmed credential from the primary button; nothing from Disconnect,
// whatever the field holds.
using CredentialSave = std::function<void(std::optional<std::string> credential)>;

// The stored credential is never shown: the masked field starts empty and
// is emptied again whenever the sheet hides. Each press hands back once and
// closes nothing; the hand-back buttons stay disabled while the model is busy.
CompactSheet* togglTokenEditor(LedgerModel& model, bool connected, CredentialSave save, QWidget* parent = nullptr);
CompactSheet* openRouterKeyEditor(LedgerModel& model, bool connected, CredentialSave save, QWidget* parent = nullptr);

// The masked field of such a sheet.
QLineEdit* credentialField(const CompactSheet& sheet);

}  // namespace pendrel
