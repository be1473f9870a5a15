// The assignment and repository sheets over their models.
#include "app/ui/editors/assignment_editor.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

#include "app/ui/editors/core/assignment_models.h"
#include "app/ui/editors/editor_fields.h"
#include "app/ui/kit/alert_box.h"
#include "app/ui/kit/compact_sheet.h"
#include "app/ui/kit/project_color.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/sheet_frame.h"
#include "app/ui/kit/sheet_menu.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

SheetFrame* assignmentEditor(const Activity& activity, const std::vector<Project>& projects,
                             std::function<void(const std::string& target, bool remember)> save,
                             std::function<void()> newProject, QWidget* parent) {
  auto model = std::make_shared<AssignmentModel>(activity, projects);
  QStringList chips;
  for (const std::string& chip : model->chips(QLocale().toString(qlonglong(activity.entryCount)).toStdString())) {
    chips.push_back(qs(chip));
  }
  auto* frame = new SheetFrame(SheetHeading{qs(model->title()), std::nullopt, chips, optionalQs(activity.folder), true},
                               QStringLiteral("Assign"), parent);
  auto* create = new SheetButton(QStringLiteral("+ New project"), SheetButton::Kind::link);
  frame->setLeading(create);
  QObject::connect(create, &SheetButton::clicked, frame, [newProject = std::move(newProject)] { newProject(); });

  const auto refresh = [frame, model] { frame->setCanSubmit(model->canSubmit()); };
  if (projects.empty()) {
    frame->addContent(new ThemedLabel(QStringLiteral("Create a project to assign this activity."), TextStyle::body,
                                      SheetTheme::muted));
  } else {
    SheetMenuGroup items;
    for (const Project& project : projects) items.push_back({qs(project.name), qs(project.name)});
    auto* menu = new SheetMenu({items}, qs(model->target), QStringLiteral("Choose a project"),
                               [](const QVariant& value) -> std::optional<QColor> {
                                 if (value.toString().isEmpty()) return std::nullopt;
                                 return ProjectColor::color(value.toString());
                               });
    frame->addContent(new SheetField(QStringLiteral("Project"), std::nullopt, menu));
    QObject::connect(menu, &SheetMenu::selectionChanged, frame, [model, refresh](const QVariant& value) {
      model->target = value.toString().toStdString();
      refresh();
    });
    if (model->showsFolderOption()) {
      auto* option = new SheetOption(QStringLiteral("Always use this project for this folder"),
                                     QStringLiteral("Applies to the other unassigned activity in this folder and to "
                                                    "future imports."),
                                     false);
      frame->addContent(option);
      QObject::connect(option, &SheetOption::toggled, frame, [model, refresh](bool on) {
        model->remember = on;
        refresh();
      });
    }
  }
  refresh();
  QObject::connect(frame, &SheetFrame::submit, frame, [model, save = std::move(save)] {
    if (model->canSubmit()) save(model->target, model->remember);
  });
  return frame;
}

CompactSheet* repositoryEditor(const Project& project,
                               std::function<void(const std::optional<std::string>& repository)> save,
                               QWidget* parent) {
  auto model = std::make_shared<RepositoryModel>(project);
  auto* sheet = new CompactSheet(QStringLiteral("GitHub repository"), qs(model->primaryTitle()), 445, parent);
  auto* name = new ThemedLabel(qs(project.name), TextStyle::body, Theme::text, QFont::Medium);
  sheet->addContent(name);
  auto* field = new QLineEdit(qs(model->repo));
  field->setPlaceholderText(QStringLiteral("owner/repo"));
  field->setAccessibleName(QStringLiteral("Repository"));
  sheet->addForm()->addRow(QStringLiteral("Repository"), field);
  sheet->addText(QStringLiteral("Quillfen sends this repository name to GitHub and reads its pull requests using your "
                                "GitHub CLI sign-in."));
  auto handBack = std::make_shared<std::function<void(const std::optional<std::string>&)>>(std::move(save));
  if (model->showsUnlink()) {
    SheetButton* unlink = sheet->addDestructive(QStringLiteral("Unlink\u2026"));
    QObject::connect(unlink, &SheetButton::clicked, sheet, [sheet, model, handBack] {
      QMessageBox* alert = makeAlert(QMessageBox::Warning, QStringLiteral("Unlink GitHub repository?"),
                                     qs(model->unlinkMessage()), QString(), QMessageBox::NoButton, sheet);
      alert->setAttribute(Qt::WA_DeleteOnClose);
      QPushButton* cancel = alert->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
      QPushButton* confirm = alert->addButton(QStringLiteral("Unlink"), QMessageBox::DestructiveRole);
      alert->setDefaultButton(cancel);
      alert->setEscapeButton(cancel);
      QObject::connect(confirm, &QPushButton::clicked, sheet, [handBack] { (*handBack)(std::nullopt); });
      alert->open();
    });
  }
  const auto refresh = [sheet, model] {
    sheet->setCanSubmit(model->canSubmit());
    sheet->setPrimaryTitle(qs(model->primaryTitle()));
  };
  refresh();
  QObject::connect(field, &QLineEdit::textChanged, sheet, [model, refresh](const QString& text) {
    model->repo = text.toStdString();
    refresh();
  });
  QObject::connect(sheet, &CompactSheet::submit, sheet, [model, handBack] {
    if (const std::optional<std::string> repository = model->result()) (*handBack)(repository);
  });
  return sheet;
}

}  // namespace pendrel
