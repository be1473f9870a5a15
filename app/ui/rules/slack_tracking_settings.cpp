// The Slack settings block: its rows, the last-seen line, and the sheets it opens.
#include "app/ui/rules/slack_tracking_settings.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/recorder/focus_recorder.h"
#include "app/ui/kit/layout_clearing.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_label.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/rules/core/slack_settings_view.h"
#include "app/ui/rules/rule_sheet.h"
#include "app/ui/rules/slack_workspace_client_editor.h"

namespace pendrel {

namespace {

constexpr int padding = 14;
constexpr qreal cornerRadius = 10;
constexpr int headerSymbol = 16;

QString qText(const std::string& text) { return QString::fromStdString(text); }

ThemedLabel* secondaryText(const QString& text, TextStyle style, QWidget* parent) {
  auto* label = new ThemedLabel(text, style, Theme::secondary, std::nullopt, parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace

SlackTrackingSettings::SlackTrackingSettings(FocusRecorder& recorder, std::vector<std::string> clients,
                                             std::vector<Project> projects, std::function<void()> didCreateProject,
                                             QWidget* parent)
    : QWidget(parent),
      recorder_(recorder),
      clients_(std::move(clients)),
      projects_(std::move(projects)),
      didCreateProject_(std::move(didCreateProject)),
      titlesUnavailable_(recorder.windowTitlesUnavailable()) {
  setObjectName("slack-settings");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(padding, padding, padding, padding);
  column->setSpacing(10);

  auto* header = new QHBoxLayout;
  header->setSpacing(6);
  auto* symbol = new QLabel(this);
  symbol->setPixmap(
      Symbols::pixmap("bubble.left.and.bubble.right", Theme::text.current(), headerSymbol, devicePixelRatioF()));
  header->addWidget(symbol);
  auto* title = new ThemedLabel(QStringLiteral("Slack"), TextStyle::headline, Theme::text, std::nullopt, this);
  header->addWidget(title);
  header->addStretch(1);
  map_ = new SheetButton(QStringLiteral("Map workspace\u2026"), SheetButton::Kind::secondary, this);
  map_->setObjectName("map-workspace");
  connect(map_, &SheetButton::clicked, this, &SlackTrackingSettings::mapWorkspace);
  header->addWidget(map_);
  column->addLayout(header);

  column->addWidget(secondaryText(
      QStringLiteral("Assign Slack time to a client by workspace. Channel rules can assign it to a project."),
      TextStyle::callout, this));

  auto* rows = new QWidget(this);
  rows_ = new QVBoxLayout(rows);
  rows_->setContentsMargins(0, 0, 0, 0);
  rows_->setSpacing(10);
  column->addWidget(rows);

  clientHint_ = secondaryText(QStringLiteral("Create a client to map a Slack workspace."), TextStyle::caption, this);
  column->addWidget(clientHint_);

  lastSeen_ = new QWidget(this);
  auto* lastSeen = new QHBoxLayout(lastSeen_);
  lastSeen->setContentsMargins(0, 0, 0, 0);
  lastSeen->setSpacing(8);
  lastSeenText_ = new ThemedLabel(QString(), TextStyle::caption, Theme::secondary, std::nullopt, lastSeen_);
  lastSeenText_->setObjectName("last-seen");
  lastSeen->addWidget(lastSeenText_, 1);
  channelRule_ = new SheetButton(QStringLiteral("Create channel rule\u2026"), SheetButton::Kind::secondary, lastSeen_);
  channelRule_->setObjectName("channel-rule");
  connect(channelRule_, &SheetButton::clicked, this, &SlackTrackingSettings::createChannelRule);
  lastSeen->addWidget(channelRule_);
  column->addWidget(lastSeen_);

  // Nothing can be allowed on this desktop: where titles cannot be read, the reason stands in for the button.
  titlesNote_ = secondaryText(QString(), TextStyle::caption, this);
  titlesNote_->setObjectName("titles-unavailable");
  column->addWidget(titlesNote_);

  connect(&recorder_, &FocusRecorder::slackWorkspaceClientsChanged, this, &SlackTrackingSettings::refresh);
  connect(&recorder_, &FocusRecorder::lastSlackContextChanged, this, &SlackTrackingSettings::refresh);
  connect(&recorder_, &FocusRecorder::readyChanged, this, &SlackTrackingSettings::refresh);
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) return;
    titlesUnavailable_ = recorder_.windowTitlesUnavailable();
    refresh();
  });
  refresh();
}

void SlackTrackingSettings::setClients(std::vector<std::string> clients) {
  clients_ = std::move(clients);
  refresh();
}

void SlackTrackingSettings::setProjects(std::vector<Project> projects) { projects_ = std::move(projects); }

void SlackTrackingSettings::refresh() {
  const bool ready = recorder_.ready();
  map_->setEnabled(ready && !clients_.empty());

  clearLayoutLater(rows_);
  QWidget* holder = rows_->parentWidget();
  for (const SlackWorkspaceClient& mapping : recorder_.slackWorkspaceClients()) {
    rows_->addWidget(horizontalRule(Theme::separator, holder));
    auto* row = new QWidget(holder);
    row->setObjectName(qText("mapping-" + mapping.id));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new ElidedLabel(qText(SlackSettingsView::rowTitle(mapping)), Qt::ElideRight, 1, row);
    name->setObjectName("name");
    name->setFont(textFont(TextStyle::body));
    texts->addWidget(name);
    auto* client = new ThemedLabel(qText(mapping.client), TextStyle::caption, Theme::secondary, std::nullopt, row);
    client->setObjectName("client");
    texts->addWidget(client);
    line->addLayout(texts, 1);
    auto* edit = new SheetButton(QStringLiteral("Edit\u2026"), SheetButton::Kind::secondary, row);
    edit->setObjectName("edit");
    edit->setAccessibleDescription(qText(SlackSettingsView::editHint(mapping)));
    edit->setEnabled(ready);
    connect(edit, &SheetButton::clicked, this, [this, mapping] { editMapping(mapping); });
    line->addWidget(edit);
    rows_->addWidget(row);
  }
  holder->setVisible(rows_->count() > 0);

  clientHint_->setVisible(clients_.empty());

  const auto& context = recorder_.lastSlackContext();
  const auto seen = SlackSettingsView::lastSeenName(context, recorder_.slackWorkspaceClients());
  lastSeen_->setVisible(seen.has_value());
  if (seen) {
    lastSeenText_->setText(qText(SlackSettingsView::lastSeenText(*seen)));
    lastSeenText_->setToolTip(plainToolTip(qText(*seen)));
  }
  channelRule_->setVisible(context && context->channelRule);
  channelRule_->setEnabled(ready);

  titlesNote_->setText(qText(titlesUnavailable_.value_or("")));
  titlesNote_->setVisible(titlesUnavailable_.has_value());
}

void SlackTrackingSettings::mapWorkspace() {
  present([this] {
    return new SlackWorkspaceClientEditor(
        recorder_, std::nullopt,
        SlackSettingsView::newMappingContext(recorder_.lastSlackContext(), recorder_.slackWorkspaceClients()), clients_,
        {}, window());
  });
}

void SlackTrackingSettings::editMapping(const SlackWorkspaceClient& mapping) {
  present([this, mapping] {
    return new SlackWorkspaceClientEditor(recorder_, mapping, std::nullopt, clients_, {}, window());
  });
}

void SlackTrackingSettings::createChannelRule() {
  const auto& context = recorder_.lastSlackContext();
  if (!context || !context->channelRule) return;
  present([this, hint = context->channelRule] {
    return new RuleSheet(recorder_, RuleOpening{.slackHint = hint}, projects_, didCreateProject_, window());
  });
}

void SlackTrackingSettings::present(const std::function<SheetFrame*()>& make) {
  // One sheet at a time; closing it, saved or not, lets the next one open.
  if (editor_) return;
  SheetFrame* sheet = make();
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  editor_ = sheet;
  sheet->open();
}

void SlackTrackingSettings::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(Theme::separator.current(), 1));
  painter.setBrush(Theme::controlBackground.current());
  painter.drawPath(roundedRect(box, cornerRadius));
}

}  // namespace pendrel
