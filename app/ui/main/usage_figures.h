// The usage figures the pages share: a figure cell, a band of cells, one agent's usage row and a summary's usage block.
#pragma once

#include <QWidget>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/activity_records.h"
#include "app/navigation/usage_texts.h"

class QLabel;

namespace pendrel {

// A title over a figure and an optional one-line detail, 16 in from each side, at least 60 high.
QWidget* figureCell(const QString& title, const QString& value, const std::optional<QString>& detail = std::nullopt);

// The cells side by side on the control background with 37-high rules between them, `inset` above and below;
// `radius` rounds its corners (0 keeps them square).
QWidget* figureBand(const std::vector<QWidget*>& cells, int inset, qreal radius = 0);

// The capsule track of a usage row with its accent share at the leading edge.
class ShareBar : public QWidget {
  Q_OBJECT

 public:
  ShareBar(double share, double opacity, QWidget* parent = nullptr);

  double share() const { return share_; }
  double opacity() const { return opacity_; }
  // The width of the accent capsule in the current width: the track's times the share, at most the track's.
  qreal filledWidth() const;
  QSize sizeHint() const override { return {80, 5}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double share_;
  double opacity_;
};

// One agent's usage, 49 high: its symbol, name, share bar, tokens, API value and run time.
class UsageRow : public QWidget {
  Q_OBJECT

 public:
  UsageRow(const std::string& agent, const AgentUsage* usage, std::int64_t maximum, std::string_view locale,
           QWidget* parent = nullptr);

  const std::string& agent() const { return agent_; }
  const UsageTexts::Row& values() const { return values_; }
  QLabel* icon() const { return icon_; }
  ShareBar* bar() const { return bar_; }
  QLabel* tokens() const { return tokens_; }
  QLabel* apiValue() const { return api_; }
  QLabel* runtime() const { return runtime_; }

 private:
  std::string agent_;
  UsageTexts::Row values_;
  QLabel* icon_;
  ShareBar* bar_;
  QLabel* tokens_;
  QLabel* api_;
  QLabel* runtime_;
};

// The rows of every agent in agent order, each with its divider, against the summary's token total.
void addUsageRows(QLayout* layout, const Summary& summary, std::string_view locale);

// A summary's usage: the band of human time, expenses and API value, the
// manual-rate estimate when any token is priced, then the agents' rows.
QWidget* usageSummary(const Summary& summary, const std::string& currency, std::string_view locale);

}  // namespace pendrel
