// The settings pages' card kit: the card surface, the symbol tile, the integration card with its status badge, and
// the numbered set-up step.
#pragma once

#include <QWidget>
#include <optional>
#include <string>

#include "app/ui/settings/core/integration_badge.h"

class QLabel;

namespace pendrel {

class SheetStepBadge;

// The card surface: the body colour in a rounded rectangle of radius 12 with
// a 1-wide border. It adds no inset; cards inset their content themselves.
class SettingsCard : public QWidget {
  Q_OBJECT

 public:
  explicit SettingsCard(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A 32 square tile on the field colour (radius 8, bordered) with the symbol
// at 14 in the label colour; hidden from assistive technologies.
class SettingsIcon : public QWidget {
  Q_OBJECT

 public:
  explicit SettingsIcon(std::string name, QWidget* parent = nullptr);

  const std::string& name() const { return name_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string name_;
};

// The badge's label on a capsule: caption semibold, 8 and 3 inside.
class IntegrationBadgeView : public QWidget {
  Q_OBJECT

 public:
  explicit IntegrationBadgeView(QWidget* parent = nullptr);

  void setBadge(const IntegrationBadge& badge, const std::string& title);
  const IntegrationBadge& badge() const { return badge_; }
  QColor textColor() const;
  QColor fillColor() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  IntegrationBadge badge_ = IntegrationBadge::of(false, std::nullopt);
};

// The header (icon tile, title over the account line, the badge at the
// end), the purpose, then the caller's content, 12 apart and 14 inside the
// card. The account line reads "Not connected" whenever there is no account,
// whatever the badge says.
class IntegrationCard : public SettingsCard {
  Q_OBJECT

 public:
  IntegrationCard(const IntegrationCardState& state, QWidget* content = nullptr, QWidget* parent = nullptr);

  void setState(const IntegrationCardState& state);

  SettingsIcon* icon() const { return icon_; }
  QLabel* titleLabel() const { return title_; }
  QLabel* accountLabel() const { return account_; }
  QLabel* purposeLabel() const { return purpose_; }
  IntegrationBadgeView* badge() const { return badge_; }

 private:
  SettingsIcon* icon_;
  QLabel* title_;
  QLabel* account_;
  QLabel* purpose_;
  IntegrationBadgeView* badge_;
};

// One set-up step: the 22 square marker (a green check mark once done, else
// the number in equal-width digits), the wrapping instruction, then the
// caller's action.
class IntegrationStep : public QWidget {
  Q_OBJECT

 public:
  IntegrationStep(long long number, const QString& text, bool done, QWidget* action = nullptr,
                  QWidget* parent = nullptr);

  SheetStepBadge* marker() const { return marker_; }
  QLabel* textLabel() const { return text_; }

 private:
  SheetStepBadge* marker_;
  QLabel* text_;
};

}  // namespace pendrel
