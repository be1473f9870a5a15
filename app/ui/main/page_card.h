// PageCard: the main window's page card: loading, the load failure with "Try again", or the page.
#pragma once

#include <QPointer>

#include <functional>

#include "app/ui/kit/surfaces.h"

class QStackedWidget;

namespace pendrel {

class SheetButton;

class PageCard : public CardSurface {
  Q_OBJECT

 public:
  enum class State { loading, failure, pages };

  // `retry` runs when "Try again" is pressed.
  PageCard(std::function<void()> retry, QWidget* parent = nullptr);

  State state() const { return state_; }
  // The page shown in the pages state.
  QWidget* content() const { return content_; }
  SheetButton* retryButton() const { return retry_; }

  void showLoading();
  void showFailure();
  // Shows the page, which replaces the one shown before.
  void showContent(QWidget* content);
  // Lays `toast` over the card's bottom edge, above whatever the card shows.
  void setToast(QWidget* toast);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeToast();

  State state_ = State::loading;
  QStackedWidget* states_;
  QWidget* pages_;
  QPointer<QWidget> content_;
  SheetButton* retry_;
  QPointer<QWidget> toast_;
};

}  // namespace pendrel
