// The provider credential sheet and the key sheet, on the compact sheet.
#include "app/ui/menubar/provider_sheets.h"

#include <QFormLayout>
#include <QLayout>
#include <QLineEdit>

#include "app/model/core/provider_texts.h"
#include "app/model/core/snapshot.h"
#include "app/platform/url_opener.h"
#include "app/ui/editors/busy_hold.h"
#include "app/ui/kit/compact_sheet.h"
#include "app/ui/kit/selectable_text.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_menu.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/main/page_parts.h"
#include "app/ui/menubar/core/provider_sheet_values.h"

namespace pendrel {
namespace {

CompactSheet* frame(const std::string& title, const QString& primary, int width, QWidget* parent) {
  auto* sheet = new CompactSheet(qText(title), primary, width, parent);
  sheet->layout()->setSpacing(13);
  return sheet;
}

QLineEdit* field(const QString& label, bool secret, CompactSheet* sheet, QFormLayout* form) {
  auto* edit = new QLineEdit(sheet);
  edit->setAccessibleName(label);
  if (secret) {
    edit->setEchoMode(QLineEdit::Password);
    edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
  }
  form->addRow(label, edit);
  return edit;
}

SelectableText* selectable(const std::string& text, TextStyle style, CompactSheet* sheet) {
  return new SelectableText(qText(text), style, SheetTheme::muted, std::nullopt, sheet);
}

}  // namespace

CompactSheet* providerCredentialEditor(LedgerModel& model, AIProvider provider, bool connected, CredentialSave save,
                                       QWidget* parent) {
  const std::string name(pendrel::name(provider));
  CompactSheet* sheet =
      frame((connected ? "Manage " : "Connect ") + name, connected ? "Update key" : "Connect", 440, parent);
  sheet->setObjectName("provider-credential-editor");
  sheet->addText(qText(std::string(connectionInstructions(provider))));
  auto* link = new SheetButton(qText("Open " + name + " keys"), SheetButton::Kind::link, sheet);
  link->setObjectName("provider-keys-link");
  QObject::connect(link, &SheetButton::clicked, sheet, [provider] { UrlOpener::open(keysURL(provider)); });
  sheet->addContent(link);

  QFormLayout* form = sheet->addForm();
  QLineEdit* keyID = nullptr;
  if (provider == AIProvider::higgsfield) {
    keyID = field("Key ID", false, sheet, form);
    keyID->setObjectName("provider-key-id");
  }
  const QString secretLabel = provider == AIProvider::higgsfield ? "Key secret"
                              : connected                        ? "New API credential"
                                                                 : "API credential";
  QLineEdit* secret = field(secretLabel, true, sheet, form);
  secret->setObjectName("provider-secret");
  const auto typed = [provider, keyID, secret] {
    return providerCredential(provider, keyID ? keyID->text().toStdString() : "", secret->text().toStdString());
  };
  const auto refresh = [sheet, typed] { sheet->setCanSubmit(typed().has_value()); };
  QObject::connect(secret, &QLineEdit::textChanged, sheet, refresh);
  if (keyID) QObject::connect(keyID, &QLineEdit::textChanged, sheet, refresh);
  refresh();
  QObject::connect(sheet, &CompactSheet::submit, sheet, [typed, save] {
    if (std::optional<std::string> credential = typed()) save(std::move(credential));
  });
  if (connected) {
    SheetButton* disconnect = sheet->addDestructive("Disconnect");
    QObject::connect(disconnect, &SheetButton::clicked, sheet, [save] { save(std::nullopt); });
    holdWhileBusy(*disconnect, model);
  }
  holdSaveWhileBusy(*sheet, model);
  return sheet;
}

CompactSheet* providerKeyEditor(LedgerModel& model, AIProvider provider, const ProviderUsage::Line& key,
                                const std::vector<Project>& projects, ProviderKeySave save, QWidget* parent) {
  CompactSheet* sheet =
      frame("Assign " + std::string(name(provider)) + " API key", "Save assignment", 460, parent);
  sheet->setObjectName("provider-key-editor");
  SelectableText* keyName = selectable(key.name, TextStyle::body, sheet);
  keyName->setObjectName("provider-key-name");
  sheet->addContent(keyName);
  QLineEdit* alias = nullptr;
  QFormLayout* form = nullptr;
  if (provider == AIProvider::higgsfield) {
    if (key.id != key.name) {
      SelectableText* id = selectable(key.id, TextStyle::caption, sheet);
      id->setObjectName("provider-key-id");
      sheet->addContent(id);
    }
    form = sheet->addForm();
    alias = field("Key name in Pendrel", false, sheet, form);
    alias->setObjectName("provider-key-alias");
    alias->setText(qText(initialAlias(key)));
  }
  if (!form) form = sheet->addForm();
  SheetMenuGroup choices;
  for (const auto& [project, title] : projectChoices(projects)) {
    choices.push_back({project ? QVariant(qText(*project)) : QVariant(), qText(title)});
  }
  auto* destination =
      new SheetMenu({choices}, key.project ? QVariant(qText(*key.project)) : QVariant(), "Unassigned", {}, sheet);
  destination->setObjectName("provider-key-project");
  destination->setAccessibleName("Project");
  form->addRow("Project", destination);
  QObject::connect(sheet, &CompactSheet::submit, sheet, [provider, alias, destination, save] {
    const QVariant chosen = destination->selection();
    save(chosen.isValid() ? std::optional(chosen.toString().toStdString()) : std::nullopt,
         sentAlias(provider, alias ? alias->text().toStdString() : ""));
  });
  holdSaveWhileBusy(*sheet, model);
  return sheet;
}

}  // namespace pendrel
