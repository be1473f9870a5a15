// The rule sheet: its form, the prefill, the Chrome profile menu and the change it runs through the recorder.
#include "app/ui/rules/rule_sheet.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/model/core/ledger.h"
#include "app/model/model_tasks.h"
#include "app/recorder/focus_recorder.h"
#include "app/ui/editors/quick_project_editor.h"
#include "app/ui/kit/project_color.h"
#include "app/ui/kit/layout_clearing.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/sheet_menu.h"
#include "app/ui/kit/sheet_message.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/rules/installed_apps.h"

namespace pendrel {

namespace {

QString qText(const std::string& text) { return QString::fromStdString(text); }

SheetHeading heading(const std::optional<FocusRule>& rule, const RuleForm& form, const std::vector<Project>& all) {
  SheetHeading made{rule ? QStringLiteral("Edit tracking rule") : QStringLiteral("New tracking rule")};
  if (form.track && !form.project.empty()) made.dot = ProjectColor::color(qText(form.project));
  for (const std::string& chip : ruleHeaderChips(form.track, form.project, all)) made.chips << qText(chip);
  made.subtitle = QStringLiteral("Rules apply to future activity.");
  return made;
}

// A note under a field: the system font at 12 in the muted colour, wrapping.
QWidget* note(const QString& text, QWidget* parent) {
  auto* label = new ThemedLabel(text, TextStyle::body, SheetTheme::muted, std::nullopt, parent);
  label->setFont(systemFont(12));
  label->setWordWrap(true);
  return label;
}

QWidget* column(QWidget* parent, int spacing) {
  auto* widget = new QWidget(parent);
  auto* layout = new QVBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return widget;
}

QVariant profileValue(const ProfileChoice& choice) {
  switch (choice.kind) {
    case ProfileChoice::Kind::any: return QStringLiteral("any");
    case ProfileChoice::Kind::extensionLabel: return QStringLiteral("label");
    case ProfileChoice::Kind::installed: return QStringLiteral("installed:") + qText(choice.id);
  }
  return {};
}

ProfileChoice profileChoice(const QVariant& value) {
  const QString text = value.toString();
  if (text == "label") return ProfileChoice::extensionLabel();
  if (text.startsWith("installed:")) return ProfileChoice::installed(text.mid(10).toStdString());
  return {};
}

}  // namespace

RuleSheet::RuleSheet(FocusRecorder& recorder, RuleOpening opening, std::vector<Project> projects,
                     std::function<void()> didCreateProject, QWidget* parent)
    : SheetFrame(heading(opening.rule, RuleForm::prefilled(opening), projects),
                 opening.rule ? QStringLiteral("Save") : QStringLiteral("Add rule"), parent, 540),
      recorder_(recorder),
      rule_(opening.rule),
      projects_(std::move(projects)),
      didCreateProject_(std::move(didCreateProject)),
      form_(RuleForm::prefilled(opening)) {
  setObjectName("rule-sheet");
  buildForm();
  if (rule_) {
    removeButton_ = new SheetButton(QStringLiteral("Remove rule"), SheetButton::Kind::destructive, this);
    removeButton_->setObjectName("remove-rule");
    connect(removeButton_, &SheetButton::clicked, this, &RuleSheet::remove);
    setLeading(removeButton_);
  }
  connect(this, &SheetFrame::submit, this, &RuleSheet::save);
  connect(&recorder_, &FocusRecorder::chromeProfileCatalogChanged, this, &RuleSheet::refreshProfiles);
  connect(&recorder_, &FocusRecorder::readyChanged, this, &RuleSheet::refresh);
  // The catalogue follows Chrome while the sheet is open; the refresh reports nothing.
  recorder_.refreshChromeProfiles();
  refresh();
}

void RuleSheet::buildForm() {
  kind_ = new SheetSegments({{QStringLiteral("window"), QStringLiteral("Window title")},
                             {QStringLiteral("app"), QStringLiteral("App")},
                             {QStringLiteral("website"), QStringLiteral("Website")}},
                            qText(form_.field));
  kind_->setObjectName("rule-kind");
  connect(kind_, &SheetSegments::selectionChanged, this,
          [this](const QVariant& value) { setField(value.toString().toStdString()); });
  addContent(new SheetField(QStringLiteral("Match"), std::nullopt, kind_));

  // The application of an app rule.
  appField_ = new AppRuleField(form_.appName, form_.appID, form_.manualAppName, false);
  connect(appField_, &AppRuleField::changed, this, [this] {
    form_.appName = appField_->name();
    form_.appID = appField_->appID();
    form_.manualAppName = appField_->manual();
    refresh();
  });
  appSection_ = appField_;
  addContent(appSection_);

  // A window title, and the application it may be limited to.
  windowSection_ = column(nullptr, 16);
  auto* titleColumn = column(windowSection_, 6);
  auto* title = new SheetTextField(QStringLiteral("e.g. Client portal"), qText(form_.windowTitle), {.autofocus = true},
                                   titleColumn);
  title->setObjectName("window-title");
  connect(title, &SheetTextField::textChanged, this, [this](const QString& text) {
    form_.windowTitle = text.toStdString();
    refresh();
  });
  titleColumn->layout()->addWidget(title);
  // Without an X11 display no title can be read, and there is nothing to grant: the reason is all there is to say.
  const std::optional<std::string> unreadable = recorder_.windowTitlesUnavailable();
  titleColumn->layout()->addWidget(
      note(unreadable ? qText(*unreadable) : QStringLiteral("Matches while the front window\u2019s title contains this text."),
           titleColumn));
  windowSection_->layout()->addWidget(new SheetField(QStringLiteral("Window title contains"), std::nullopt, titleColumn));
  windowAppField_ = new AppRuleField(form_.windowAppName, form_.windowAppID, form_.manualWindowAppName, true);
  connect(windowAppField_, &AppRuleField::changed, this, [this] {
    form_.windowAppName = windowAppField_->name();
    form_.windowAppID = windowAppField_->appID();
    form_.manualWindowAppName = windowAppField_->manual();
    refresh();
  });
  windowSection_->layout()->addWidget(windowAppField_);
  addContent(windowSection_);

  // A website, the Chrome window and the Chrome profile.
  websiteSection_ = column(nullptr, 16);
  auto* siteColumn = column(websiteSection_, 6);
  auto* site = new SheetTextField(QStringLiteral("e.g. example.com or https://example.com/docs"), qText(form_.website),
                                  {.autofocus = true}, siteColumn);
  site->setObjectName("website");
  connect(site, &SheetTextField::textChanged, this, [this](const QString& text) {
    form_.website = text.toStdString();
    refresh();
  });
  siteColumn->layout()->addWidget(site);
  siteColumn->layout()->addWidget(
      note(QStringLiteral("A domain includes subdomains. A URL matches its path and subpaths."), siteColumn));
  websiteSection_->layout()->addWidget(new SheetField(QStringLiteral("Domain or URL"), std::nullopt, siteColumn));
  auto* window = new SheetTextField(QStringLiteral("Exact window name"), qText(form_.chromeWindow), {});
  window->setObjectName("chrome-window");
  connect(window, &SheetTextField::textChanged, this, [this](const QString& text) { form_.chromeWindow = text.toStdString(); });
  websiteSection_->layout()->addWidget(new SheetField(QStringLiteral("Chrome window"), QStringLiteral("optional"), window));
  auto* profiles = column(nullptr, 8);
  profileBox_ = static_cast<QVBoxLayout*>(profiles->layout());
  websiteSection_->layout()->addWidget(new SheetField(QStringLiteral("Chrome profile"), QStringLiteral("optional"), profiles));
  addContent(websiteSection_);

  // Track or not, and where to.
  auto* matched = column(nullptr, 6);
  track_ = new SheetSegments({{true, QStringLiteral("Track")}, {false, QStringLiteral("Do Not Track")}}, form_.track);
  track_->setObjectName("rule-track");
  connect(track_, &SheetSegments::selectionChanged, this, [this](const QVariant& value) { setTrack(value.toBool()); });
  matched->layout()->addWidget(track_);
  ignoreNote_ = note(QStringLiteral("Keeps the app and duration in Ignored, outside project totals and review. Takes "
                                    "precedence over Track rules."),
                     matched);
  matched->layout()->addWidget(ignoreNote_);
  addContent(new SheetField(QStringLiteral("When matched"), std::nullopt, matched));

  projectSection_ = column(nullptr, 0);
  auto* fields = new QHBoxLayout;
  fields->setSpacing(12);
  auto* menuHolder = column(nullptr, 0);
  projectMenuBox_ = static_cast<QVBoxLayout*>(menuHolder->layout());
  fields->addWidget(new SheetField(QStringLiteral("Project"), std::nullopt, menuHolder), 1, Qt::AlignTop);
  auto* tag = new SheetTextField(QStringLiteral("e.g. Review"), qText(form_.tag), {});
  tag->setObjectName("tag");
  tag->setFixedWidth(170);
  connect(tag, &SheetTextField::textChanged, this, [this](const QString& text) { form_.tag = text.toStdString(); });
  fields->addWidget(new SheetField(QStringLiteral("Tag"), QStringLiteral("optional"), tag), 0, Qt::AlignTop);
  static_cast<QVBoxLayout*>(projectSection_->layout())->addLayout(fields);
  auto* newProject = new SheetButton(QStringLiteral("+ New project"), SheetButton::Kind::link, projectSection_);
  newProject->setObjectName("new-project");
  connect(newProject, &SheetButton::clicked, this, &RuleSheet::newProject);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 6, 0, 0);
  row->addWidget(newProject);
  row->addStretch(1);
  static_cast<QVBoxLayout*>(projectSection_->layout())->addLayout(row);
  addContent(projectSection_);

  errorLine_ = new SheetMessage;
  addContent(errorLine_);
  refreshProfiles();
  refreshProjects();
}

void RuleSheet::refreshProfiles() {
  clearLayoutLater(profileBox_);
  QWidget* holder = profileBox_->parentWidget();
  QList<SheetMenuGroup> groups;
  for (const auto& group : profileOptions(recorder_.chromeProfiles(), form_.profileChoice)) {
    SheetMenuGroup items;
    for (const ProfileOption& option : group) items.push_back({profileValue(option.choice), qText(option.label)});
    groups.push_back(items);
  }
  auto* menu = new SheetMenu(groups, profileValue(form_.profileChoice), QStringLiteral("Choose\u2026"), {}, holder);
  menu->setObjectName("chrome-profile");
  menu->setAccessibleName(QStringLiteral("Chrome profile"));
  connect(menu, &SheetMenu::selectionChanged, this, [this](const QVariant& value) { setProfileChoice(profileChoice(value)); });
  profileBox_->addWidget(menu);
  if (form_.profileChoice.kind == ProfileChoice::Kind::extensionLabel) {
    auto* label = new SheetTextField(QStringLiteral("The extension\u2019s profile label"), qText(form_.profileLabel), {}, holder);
    label->setObjectName("profile-label");
    connect(label, &SheetTextField::textChanged, this, [this](const QString& text) {
      form_.profileLabel = text.toStdString();
      refresh();
    });
    profileBox_->addWidget(label);
  } else if (form_.profileChoice.kind == ProfileChoice::Kind::installed) {
    // Profiles are told apart by window titles; without a display there is nothing to allow, only the reason.
    if (const auto unreadable = recorder_.windowTitlesUnavailable()) profileBox_->addWidget(note(qText(*unreadable), holder));
  }
  if (recorder_.chromeProfileCatalog().requiresImport) {
    auto* import = new SheetButton(recorder_.chromeProfiles().empty() ? QStringLiteral("Import Chrome profiles\u2026")
                                                                      : QStringLiteral("Refresh imported profiles\u2026"),
                                   SheetButton::Kind::link, holder);
    import->setObjectName("import-profiles");
    connect(import, &SheetButton::clicked, this, &RuleSheet::importProfiles);
    profileBox_->addWidget(import, 0, Qt::AlignLeft);
  }
  if (profileImportError_) {
    auto* failure = new ThemedLabel(*profileImportError_, TextStyle::caption, Theme::recording, std::nullopt, holder);
    failure->setWordWrap(true);
    profileBox_->addWidget(failure);
  }
}

void RuleSheet::refreshProjects() {
  clearLayoutLater(projectMenuBox_);
  SheetMenuGroup options;
  for (const Project& project : allProjects()) options.push_back({qText(project.name), qText(ruleProjectLabel(project))});
  auto* menu = new SheetMenu({options}, qText(form_.project), QStringLiteral("Choose a project"),
                             [](const QVariant& value) { return std::optional<QColor>(ProjectColor::color(value.toString())); },
                             projectMenuBox_->parentWidget());
  menu->setObjectName("project");
  connect(menu, &SheetMenu::selectionChanged, this, [this](const QVariant& value) { setProject(value.toString().toStdString()); });
  projectMenuBox_->addWidget(menu);
}

void RuleSheet::refresh() {
  appSection_->setVisible(form_.field == "app");
  windowSection_->setVisible(form_.field == "window");
  websiteSection_->setVisible(form_.field == "website");
  ignoreNote_->setVisible(!form_.track);
  projectSection_->setVisible(form_.track);
  errorLine_->setMessage(error_);
  setCanSubmit(form_.canSubmit());
  setBusy(saving_);
  // Rule changes wait for the recorder's configuration.
  setSaveHeld(!recorder_.ready());
  if (removeButton_) removeButton_->setEnabled(!saving_ && recorder_.ready());
}

void RuleSheet::setField(const std::string& field) {
  form_.field = field;
  kind_->setSelection(qText(field));
  refresh();
}

void RuleSheet::setTrack(bool track) {
  form_.track = track;
  track_->setSelection(track);
  setHeading(heading(rule_, form_, allProjects()));
  refresh();
}

void RuleSheet::setProject(const std::string& project) {
  form_.project = project;
  setHeading(heading(rule_, form_, allProjects()));
  refreshProjects();
  refresh();
}

void RuleSheet::setProfileChoice(const ProfileChoice& choice) {
  form_.profileChoice = choice;
  refreshProfiles();
  refresh();
}

void RuleSheet::newProject() {
  SheetFrame* quick = quickProjectEditor(
      [sheet = QPointer<RuleSheet>(this)](const Project& project) {
        if (sheet) sheet->projectCreated(project);
      },
      this);
  quick->setAttribute(Qt::WA_DeleteOnClose);
  quick->open();
}

void RuleSheet::projectCreated(const Project& project) {
  made_.push_back(project);
  if (didCreateProject_) didCreateProject_();
  setProject(project.name);
}

void RuleSheet::save() { change(form_.saveWords(rule_)); }

void RuleSheet::remove() {
  if (rule_ && !saving_) change(removeRuleWords(*rule_));
}

void RuleSheet::change(std::vector<std::string> words) {
  saving_ = true;
  error_.reset();
  refresh();
  // Once the sheet is gone nothing here runs, while the recorder applies the outcome all the same. The
  // application is the context: a continuation whose context went away trips Qt's own check.
  ModelTasks::whenFinished(recorder_.applyRuleChange(std::move(words)), QCoreApplication::instance(),
                           [this, sheet = QPointer<RuleSheet>(this)](std::exception_ptr failure) {
    if (!sheet) return;
    if (!failure) {
      saving_ = false;
      setBusy(false);
      accept();
      return;
    }
    error_ = qText(Ledger::failureDescription(failure));
    saving_ = false;
    refresh();
  });
}

void RuleSheet::importProfiles() {
  profileImportError_.reset();
  refreshProfiles();
  ModelTasks::whenFinished(recorder_.chooseChromeProfiles(), QCoreApplication::instance(),
                           [this, sheet = QPointer<RuleSheet>(this)](std::exception_ptr failure) {
    if (!sheet) return;
    if (failure) profileImportError_ = qText(Ledger::failureDescription(failure));
    refreshProfiles();
  });
}


}  // namespace pendrel
