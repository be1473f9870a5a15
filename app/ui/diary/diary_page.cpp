// The Diary page's answer to the window's set-up request.
#include "app/ui/diary/diary_page.h"

#include <QTimer>
#include <QVBoxLayout>

#include "app/model/app_route.h"
#include "app/ui/kit/page_header.h"

namespace pendrel {

DiaryPage::DiaryPage(DiarySetupSheet::Inputs setup, QWidget* host, QWidget* parent)
    : QWidget(parent), setup_(std::move(setup)), host_(host) {
  setObjectName("diary-page");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(28, 24, 28, 24);
  column->addWidget(new PageHeader(QStringLiteral("Diary"), QString(), nullptr, {}, nullptr, this));
  column->addStretch(1);
  AppRoute::shared().observeDiarySetup(this, [this](bool requested) { takeRequest(requested); });
}

void DiaryPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  takeRequest(AppRoute::shared().diarySetup());
}

void DiaryPage::takeRequest(bool requested) {
  // A hidden page leaves the request for when it appears.
  if (!requested || !isVisible()) return;
  QTimer::singleShot(0, &AppRoute::shared(), [] { AppRoute::shared().setDiarySetup(false); });
  if (setup_.projects.empty() || sheet_) return;
  sheet_ = new DiarySetupSheet(setup_, host_ ? host_.data() : window());
  sheet_->setAttribute(Qt::WA_DeleteOnClose);
  sheet_->open();
}

}  // namespace pendrel
