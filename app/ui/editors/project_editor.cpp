// The project sheet's fields over its model, and its hand-back.
#include "app/ui/editors/project_editor.h"

#include <QCollator>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>

#include <memory>

#include "app/ui/editors/color_row.h"
#include "app/ui/editors/editor_fields.h"
#include "app/ui/kit/project_color.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/sheet_frame.h"
#include "app/ui/kit/sheet_menu.h"
#include "app/ui/kit/text_styles.h"

namespace pendrel {

namespace {

// The chosen colour the shared choices hold for the project, as "#RRGGBB".
std::optional<std::string> storedColor(const std::optional<Project>& existing) {
  if (!existing) return std::nullopt;
  const QString name = qs(existing->name);
  if (!ProjectColor::choices().hex(name)) return std::nullopt;
  const std::optional<QColor> color = ProjectColor::choices().color(name);
  const std::optional<QString> hex = color ? hexString(*color) : std::nullopt;
  if (!hex) return std::nullopt;
  return hex->toStdString();
}

QList<SheetMenuGroup> menuGroups(const std::vector<std::vector<ProjectEditorModel::Choice>>& groups) {
  QList<SheetMenuGroup> made;
  for (const auto& group : groups) {
    SheetMenuGroup items;
    for (const auto& [value, label] : group) items.push_back({qs(value), qs(label)});
    made.push_back(items);
  }
  return made;
}

}  // namespace

SheetFrame* projectEditor(ProjectEditorModel::Inputs inputs,
                          std::function<void(const EditorCommands::ProjectResult&)> save, QWidget* parent) {
  const std::optional<std::string> stored = storedColor(inputs.existing);
  auto model = std::make_shared<ProjectEditorModel>(std::move(inputs), stored);
  const auto preview = [model] {
    if (model->customColor()) return colorFromHex(qs(model->colorHex())).value_or(QColor(Qt::gray));
    return ProjectColor::automatic(qs(model->automaticName()));
  };
  auto* frame = new SheetFrame(SheetHeading{qs(model->title()), preview(), {}, optionalQs(model->subtitle())},
                               qs(model->primaryTitle()), parent, 560);

  SheetTextField* name = nullptr;
  if (!model->inputs().existing) {
    name = new SheetTextField(QStringLiteral("e.g. Website redesign"), {}, {.autofocus = true});
    frame->addContent(new SheetField(QStringLiteral("Name"), std::nullopt, name));
  }

  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  const auto less = [collator](const std::string& a, const std::string& b) {
    return collator.compare(qs(a), qs(b)) < 0;
  };
  auto* clientGroup = new SheetGroup;
  auto* clientMenu = new SheetMenu(menuGroups(model->clientMenu(less)), qs(model->client()));
  auto* newClientName = new SheetTextField(QStringLiteral("e.g. Northwind Studio"), {}, {});
  auto* newClientField = new SheetField(QStringLiteral("New client name"), std::nullopt, newClientName);
  clientGroup->addRow(new SheetField(QStringLiteral("Client"), std::nullopt, clientMenu));
  clientGroup->addRow(newClientField);
  clientGroup->setVisible(model->showsClientGroup());
  frame->addContent(clientGroup);

  auto* kind = new SheetSegments(
      {{QStringLiteral("internal"), QStringLiteral("Internal")}, {QStringLiteral("personal"), QStringLiteral("Personal")}},
      qs(model->kind));
  auto* kindField = new SheetField(QStringLiteral("Type"), std::nullopt, kind);
  frame->addContent(kindField);

  auto* automatic = new AutoColorButton;
  QList<QWidget*> colorItems = {automatic};
  QList<ColorCircle*> swatches;
  for (const std::string& hex : ProjectEditorModel::swatches()) {
    auto* swatch = new ColorCircle(colorFromHex(qs(hex)).value_or(QColor(Qt::gray)), qs(hex));
    swatches.push_back(swatch);
    colorItems.push_back(swatch);
  }
  auto* current = new ColorCircle(QColor(), QStringLiteral("Current colour"));
  current->setSelected(true);
  current->setAttribute(Qt::WA_TransparentForMouseEvents);
  current->setFocusPolicy(Qt::NoFocus);
  colorItems.push_back(current);
  frame->addContent(new SheetField(QStringLiteral("Colour"), std::nullopt, fieldRow(8, Qt::AlignVCenter, colorItems)));

  SheetTextField* folderField = nullptr;
  if (const std::optional<std::string>& folder = model->inputs().folder) {
    auto* option = new SheetOption(QStringLiteral("Always use this project for this folder"), qs(*folder), false);
    frame->addContent(option);
    QObject::connect(option, &SheetOption::toggled, frame, [model](bool on) { model->setFolderOn(on); });
  } else {
    folderField = new SheetTextField(QStringLiteral("No folder"), {}, {});
    auto* choose = new SheetButton(QStringLiteral("Choose\u2026"), SheetButton::Kind::secondary);
    const QString note = model->inputs().existing ? QStringLiteral("add one, optional")
                                                  : QStringLiteral("optional, routes agent runs here");
    frame->addContent(new SheetField(QStringLiteral("Folder"), note, fieldRow(8, Qt::AlignVCenter, {folderField, choose}, 0)));
    QObject::connect(choose, &SheetButton::clicked, frame, [frame, folderField] {
      const QString chosen = QFileDialog::getExistingDirectory(frame);
      if (!chosen.isEmpty()) folderField->setText(chosen);
    });
  }

  const QFont plainFont = folderField ? folderField->lineEdit()->font() : QFont();
  const auto refresh = [=] {
    frame->header()->setTitle(qs(model->title()));
    frame->header()->setDotColor(preview());
    frame->setCanSubmit(model->canSave());
    newClientField->setVisible(model->showsNewClientName());
    kindField->setVisible(model->showsKind());
    kind->setSelection(qs(model->kind));
    automatic->setActive(!model->customColor());
    for (int i = 0; i < swatches.size(); ++i) {
      swatches[i]->setSelected(model->swatchSelected(ProjectEditorModel::swatches()[std::size_t(i)]));
    }
    const std::optional<std::string> extra = model->currentColor();
    current->setVisible(extra.has_value());
    if (extra) current->setColor(colorFromHex(qs(*extra)).value_or(QColor(Qt::gray)));
    if (folderField) folderField->lineEdit()->setFont(model->mappedFolder.empty() ? plainFont : monospacedFont(12));
  };
  refresh();

  if (name) {
    QObject::connect(name, &SheetTextField::textChanged, frame, [model, refresh](const QString& text) {
      model->name = text.toStdString();
      refresh();
    });
  }
  QObject::connect(clientMenu, &SheetMenu::selectionChanged, frame, [model, refresh](const QVariant& value) {
    model->setClient(value.toString().toStdString());
    refresh();
  });
  QObject::connect(newClientName, &SheetTextField::textChanged, frame, [model, refresh](const QString& text) {
    model->newClientName = text.toStdString();
    refresh();
  });
  QObject::connect(kind, &SheetSegments::selectionChanged, frame, [model, refresh](const QVariant& value) {
    model->kind = value.toString().toStdString();
    refresh();
  });
  QObject::connect(automatic, &AutoColorButton::clicked, frame, [model, refresh] {
    model->useAutomaticColor();
    refresh();
  });
  for (int i = 0; i < swatches.size(); ++i) {
    QObject::connect(swatches[i], &ColorCircle::clicked, frame, [model, refresh, i] {
      model->chooseSwatch(ProjectEditorModel::swatches()[std::size_t(i)]);
      refresh();
    });
  }
  if (folderField) {
    QObject::connect(folderField, &SheetTextField::textChanged, frame, [model, refresh](const QString& text) {
      model->mappedFolder = text.toStdString();
      refresh();
    });
  }
  QObject::connect(frame, &SheetFrame::submit, frame, [model, save = std::move(save)] {
    if (model->canSave()) save(model->result());
  });
  return frame;
}

}  // namespace pendrel
