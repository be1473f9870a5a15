// The agent access card's row.
#include "app/ui/settings/agent_access_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

AgentAccessCard::AgentAccessCard(std::function<void()> showAgentSetup, QWidget* parent) : SettingsCard(parent) {
  setObjectName("agent-access-card");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 14, 14, 14);
  row->setSpacing(12);
  row->addWidget(new SettingsIcon("terminal", this), 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* title = new QLabel(QStringLiteral("Agent access (MCP)"), this);
  title->setTextFormat(Qt::PlainText);
  title->setFont(systemFont(13, QFont::DemiBold));
  texts->addWidget(title);
  auto* description = new ThemedLabel(
      QStringLiteral("Let Codex, Claude Code or another agent on this computer read your ledger."), TextStyle::body,
      SheetTheme::muted, std::nullopt, this);
  description->setFont(systemFont(12));
  description->setWordWrap(true);
  texts->addWidget(description);
  row->addLayout(texts, 1);
  connect_ = new SheetButton(QStringLiteral("Connect an agent\u2026"), SheetButton::Kind::primary, this);
  row->addWidget(connect_, 0, Qt::AlignVCenter);
  connect(connect_, &SheetButton::clicked, this, [showAgentSetup = std::move(showAgentSetup)] { showAgentSetup(); });
}

}  // namespace pendrel
