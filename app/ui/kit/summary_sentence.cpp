// Expanding the sentence's parts into words and chips on a flow layout.
#include "app/ui/kit/summary_sentence.h"

#include <QPainter>

#include "app/ui/kit/core/sentence_words.h"
#include "app/ui/kit/flow_layout.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

namespace {

// A chip sized to the sentence's text, unlike the smaller caption chip of lists.
class SentenceChip : public QWidget {
 public:
  SentenceChip(const QString& text, Theme::Tint tint, QWidget* parent) : QWidget(parent), text_(text), tint_(tint) {
    setFont(systemFont(SummarySentence::textSize, QFont::Medium));
    setAccessibleName(text);
  }

  QSize sizeHint() const override {
    return {fontMetrics().horizontalAdvance(text_) + 2 * horizontalPadding, fontMetrics().height() + 2 * verticalPadding};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::fill(tint_).current());
    painter.drawPath(roundedRect(QRectF(rect()), 6));
    painter.setPen(Theme::ink(tint_).current());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text_);
  }

 private:
  static constexpr int horizontalPadding = 6;
  static constexpr int verticalPadding = 1;

  QString text_;
  Theme::Tint tint_;
};

}  // namespace

SummarySentence::SummarySentence(const std::vector<Part>& parts, QWidget* parent)
    : BlockSurface(12, parent), flow_(new FlowLayout(this, 5, 6)) {
  flow_->setContentsMargins(16, 12, 16, 12);
  QStringList spoken;
  for (const Part& part : parts) {
    if (part.chip) {
      flow_->addWidget(new SentenceChip(part.text, *part.chip, this));
      spoken.append(part.text);
      continue;
    }
    for (const std::string& word : sentenceWords(part.text.toStdString())) {
      auto* label = new ThemedLabel(QString::fromStdString(word), TextStyle::body, Theme::text, std::nullopt, this);
      label->setFont(systemFont(SummarySentence::textSize));
      flow_->addWidget(label);
      spoken.append(label->text());
    }
  }
  // Read as one sentence rather than word by word.
  setAccessibleName(spoken.join(' '));
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

QList<QWidget*> SummarySentence::items() const {
  QList<QWidget*> widgets;
  for (int i = 0; i < flow_->count(); ++i) widgets.append(flow_->itemAt(i)->widget());
  return widgets;
}

}  // namespace pendrel
