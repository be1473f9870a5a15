// The credential sheets: texts, link, masked field and the Disconnect and primary buttons.
#include "app/ui/editors/credential_sheets.h"

#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalBlocker>

#include <functional>

#include "app/platform/url_opener.h"
#include "app/ui/editors/busy_hold.h"
#include "app/ui/editors/core/credential_texts.h"
#include "app/ui/kit/compact_sheet.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/shown_text.h"

namespace pendrel {

namespace {

// Empties the field whenever the sheet hides, so the secret never outlives it
// on screen, and checks the emptied field again when the sheet shows.
class ClearOnHide : public QObject {
 public:
  ClearOnHide(QLineEdit* field, QObject* sheet, std::function<void()> refresh)
      : QObject(sheet), field_(field), refresh_(std::move(refresh)) {
    sheet->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide) {
      // A sheet being destroyed hides too: nothing may reach it from here.
      const QSignalBlocker quiet(field_);
      field_->clear();
    } else if (event->type() == QEvent::Show) {
      refresh_();
    }
    return false;
  }

 private:
  QLineEdit* field_;
  std::function<void()> refresh_;
};

CompactSheet* credentialEditor(LedgerModel& model, const CredentialTexts& texts, bool connected, CredentialSave save,
                               QWidget* parent) {
  auto* sheet = new CompactSheet(QString::fromStdString(texts.title), QString::fromStdString(texts.primary), texts.width, parent);
  sheet->addText(QString::fromStdString(texts.explanation));

  auto* link = new SheetButton(QString::fromStdString(texts.linkTitle), SheetButton::Kind::link, sheet);
  QObject::connect(link, &SheetButton::clicked, sheet, [target = texts.linkTarget] { UrlOpener::open(target); });
  sheet->addContent(link);

  auto* field = new QLineEdit(sheet);
  field->setObjectName("credential");
  field->setEchoMode(QLineEdit::Password);
  field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
  field->setAccessibleName(QString::fromStdString(texts.fieldLabel));
  sheet->addForm()->addRow(QString::fromStdString(texts.fieldLabel), field);
  const auto refresh = [sheet, field] { sheet->setCanSubmit(typedCredential(field->text().toStdString()).has_value()); };
  QObject::connect(field, &QLineEdit::textChanged, sheet, refresh);
  refresh();
  new ClearOnHide(field, sheet, refresh);
  QObject::connect(sheet, &CompactSheet::submit, sheet, [field, save] {
    if (std::optional<std::string> credential = typedCredential(field->text().toStdString())) save(credential);
  });
  if (connected) {
    SheetButton* disconnect = sheet->addDestructive("Disconnect");
    disconnect->setToolTip(plainToolTip(QString::fromStdString(texts.disconnectHelp)));
    QObject::connect(disconnect, &SheetButton::clicked, sheet, [save] { save(std::nullopt); });
    holdWhileBusy(*disconnect, model);
  }
  holdSaveWhileBusy(*sheet, model);
  return sheet;
}

}  // namespace

CompactSheet* togglTokenEditor(LedgerModel& model, bool connected, CredentialSave save, QWidget* parent) {
  CompactSheet* sheet = credentialEditor(model, togglTokenTexts(connected), connected, std::move(save), parent);
  sheet->setObjectName("toggl-token-editor");
  return sheet;
}

CompactSheet* openRouterKeyEditor(LedgerModel& model, bool connected, CredentialSave save, QWidget* parent) {
  CompactSheet* sheet = credentialEditor(model, openRouterKeyTexts(connected), connected, std::move(save), parent);
  sheet->setObjectName("openrouter-key-editor");
  return sheet;
}

QLineEdit* credentialField(const CompactSheet& sheet) { return sheet.findChild<QLineEdit*>("credential"); }

}  // namespace pendrel
