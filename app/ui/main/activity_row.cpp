// The activity row's geometry and painting: dot, title with tag, agent and chat control, time, repository, figures and buttons.
#include "app/ui/main/activity_row.h"

#include <QFontMetricsF>
#include <algorithm>

#include "app/ui/kit/display_text.h"
#include "app/ui/kit/project_color.h"
#include "app/ui/kit/project_tag.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"

namespace pendrel {

namespace {

constexpr qreal padding = 10;
constexpr qreal spacing = 12;
constexpr qreal lineGap = 5;
constexpr qreal inlineGap = 8;
constexpr qreal dotSize = 7;
constexpr qreal markSize = 12;
constexpr qreal infoSize = 16;
constexpr qreal assignWidth = 72;
constexpr qreal assignHeight = 20;
constexpr int minimumHeight = 57;

QFont titleFont() { return textFont(TextStyle::body, QFont::Medium); }
QFont captionFont() { return textFont(TextStyle::caption); }
QFont tokensFont() { return withTabularDigits(textFont(TextStyle::body)); }
QFont commitFont() { return monospacedFont(textFont(TextStyle::caption).pixelSize()); }

qreal lineHeight(const QFont& font) { return QFontMetricsF(font).height(); }
qreal width(const QFont& font, const QString& text) { return QFontMetricsF(font).horizontalAdvance(text); }

QString qt(const std::string& text) { return QString::fromStdString(text); }

qreal titleLineHeight() { return std::max(lineHeight(titleFont()), lineHeight(ProjectTag::font()) + 4); }

QColor withAlpha(QColor color, qreal alpha) {
  color.setAlphaF(static_cast<float>(color.alphaF() * alpha));
  return color;
}

void text(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& color, const QString& content,
          Qt::Alignment alignment = Qt::AlignLeft) {
  painter.setFont(font);
  painter.setPen(color);
  const QString shown = elidedLine(QFontMetricsF(font), content, rect.width() + 0.5);
  painter.drawText(rect, alignment | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

ProjectTag tagOf(const Activity& activity) {
  const auto optional = [](const std::optional<std::string>& value) -> std::optional<QString> {
    if (!value) return std::nullopt;
    return qt(*value);
  };
  return ProjectTag(optional(activity.client), optional(activity.project));
}

}  // namespace

int ActivityRow::height(bool hasRepository) {
  const qreal caption = lineHeight(captionFont());
  qreal content = titleLineHeight() + lineGap + caption + lineGap + caption;
  if (hasRepository) content += lineGap + std::max(caption, markSize);
  return std::max(minimumHeight, static_cast<int>(std::ceil(content + 2 * padding)));
}

ActivityRow::Geometry ActivityRow::layout(const QRectF& rect) const {
  Geometry g;
  const qreal middle = rect.center().y();
  qreal right = rect.right();
  if (!compact) {
    g.assign = QRectF(right - assignWidth, middle - assignHeight / 2, assignWidth, assignHeight);
    right = g.assign.left() - spacing;
    g.info = QRectF(right - infoSize, middle - infoSize / 2, infoSize, infoSize);
    right = g.info.left() - spacing;
  }
  const QString tokens = qt(texts.tokens);
  const QString cost = texts.cost ? qt(*texts.cost) : QString();
  const qreal figuresWidth = std::max(width(tokensFont(), tokens), texts.cost ? width(captionFont(), cost) : 0.0);
  const qreal figuresHeight = lineHeight(tokensFont()) + (texts.cost ? 4 + lineHeight(captionFont()) : 0);
  qreal y = middle - figuresHeight / 2;
  g.tokens = QRectF(right - figuresWidth, y, figuresWidth, lineHeight(tokensFont()));
  if (texts.cost) g.cost = QRectF(right - figuresWidth, g.tokens.bottom() + 4, figuresWidth, lineHeight(captionFont()));
  right = g.tokens.left() - spacing;

  g.dot = QRectF(rect.left(), middle - dotSize / 2, dotSize, dotSize);
  const qreal left = g.dot.right() + spacing;
  const qreal mainWidth = std::max<qreal>(0, right - left);
  const qreal caption = lineHeight(captionFont());
  const qreal mainHeight = titleLineHeight() + 2 * (lineGap + caption) +
                           (repo ? lineGap + std::max(caption, markSize) : 0);
  y = middle - mainHeight / 2;

  // Title line: the tag keeps its size, the title gives way.
  const bool showTag = !(compact && !activity.project);
  const QSizeF tagSize = showTag ? QSizeF(tagOf(activity).size()) : QSizeF();
  const qreal tagSpace = showTag ? std::min(mainWidth, tagSize.width() + inlineGap) : 0;
  const qreal titleWidth = std::min(width(titleFont(), qt(texts.title)), mainWidth - tagSpace);
  g.title = QRectF(left, y, std::max<qreal>(0, titleWidth), titleLineHeight());
  if (showTag) {
    // A tag longer than the line is cut to it and elides.
    const QSizeF shown(std::max<qreal>(0, std::min(tagSize.width(), tagSpace - inlineGap)), tagSize.height());
    g.tag = QRectF(QPointF(g.title.right() + inlineGap, y + (titleLineHeight() - tagSize.height()) / 2), shown);
  }
  y += titleLineHeight() + lineGap;

  // Agent line, then the chat control in a full row.
  const bool chats = !compact && !texts.chats.empty();
  const qreal chatWidth = chats ? CompactLabelStyle::size(qt(texts.chatLabel), captionFont()).width() +
                                      (texts.chats.size() > 1 ? 10 : 0)
                                : 0;
  const qreal agentRoom = mainWidth - (chats ? chatWidth + inlineGap : 0);
  g.agent = QRectF(left, y, std::max<qreal>(0, std::min(width(captionFont(), qt(texts.agentLine)), agentRoom)), caption);
  if (chats) g.chats = QRectF(g.agent.right() + inlineGap, y, chatWidth, caption);
  y += caption + lineGap;

  g.time = QRectF(left, y, mainWidth, caption);
  y += caption + lineGap;

  if (repo) {
    const qreal line = std::max(caption, markSize);
    g.mark = QRectF(left, y + (line - markSize) / 2, markSize, markSize);
    qreal x = g.mark.right() + 5;
    const qreal end = left + mainWidth;
    if (repo->repository) {
      g.repository = QRectF(x, y, std::min(width(captionFont(), repo->repository->title), end - x), line);
      x = g.repository.right() + 5;
    }
    if (repo->detail) {
      g.repoSeparator = QRectF(x, y, width(captionFont(), QStringLiteral("·")), line);
      x = g.repoSeparator.right() + 5;
      const QFont font = repo->detail->kind == RepoLink::Kind::commit ? commitFont() : captionFont();
      g.repoDetail = QRectF(x, y, std::max<qreal>(0, std::min(width(font, repo->detail->title), end - x)), line);
    }
  }
  return g;
}

void ActivityRow::paint(QPainter& painter, const QRectF& rect) const {
  const Geometry g = layout(rect);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor secondary = Theme::secondary.current();
  const QColor link = PlatformColors::blue.current();

  painter.setPen(Qt::NoPen);
  painter.setBrush(activity.project ? ProjectColor::color(qt(*activity.project)) : withAlpha(secondary, 0.5));
  painter.drawEllipse(g.dot);

  text(painter, g.title, titleFont(), Theme::text.current(), qt(texts.title));
  if (!g.tag.isNull()) tagOf(activity).paint(painter, g.tag.topLeft(), g.tag.width());

  text(painter, g.agent, captionFont(), secondary, qt(texts.agentLine));
  if (!g.chats.isNull()) {
    const QString label = qt(texts.chatLabel);
    CompactLabelStyle::paint(painter, g.chats, "arrow.up.right", label, captionFont(), link);
    if (texts.chats.size() > 1) {
      // The menu's indicator.
      const qreal x = g.chats.right() - 6;
      const qreal yMid = g.chats.center().y();
      QPainterPath chevron;
      chevron.moveTo(x - 3, yMid - 1.5);
      chevron.lineTo(x, yMid + 1.5);
      chevron.lineTo(x + 3, yMid - 1.5);
      painter.setPen(QPen(link, 1.2));
      painter.setBrush(Qt::NoBrush);
      painter.drawPath(chevron);
    }
  }

  CompactLabelStyle::paint(painter, g.time, "clock", qt(texts.timeLine), captionFont(), secondary);

  if (repo) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(secondary);
    painter.drawPath(GitHubMark::path(g.mark));
    if (repo->repository) text(painter, g.repository, captionFont(), link, repo->repository->title);
    if (repo->detail) {
      text(painter, g.repoSeparator, captionFont(), Theme::tertiary.current(), QStringLiteral("·"));
      const QFont font = repo->detail->kind == RepoLink::Kind::commit ? commitFont() : captionFont();
      text(painter, g.repoDetail, font, link, repo->detail->title);
    }
  }

  text(painter, g.tokens, tokensFont(), Theme::text.current(), qt(texts.tokens), Qt::AlignRight);
  if (texts.cost) text(painter, g.cost, captionFont(), secondary, qt(*texts.cost), Qt::AlignRight);

  if (!compact) {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawPixmap(g.info, Symbols::pixmap("info.circle", secondary, static_cast<int>(infoSize), ratio),
                       QRectF(0, 0, infoSize * ratio, infoSize * ratio));
    const qreal opacity = disabled ? 0.4 : 1.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(Theme::block.current(), opacity));
    painter.drawRoundedRect(g.assign, 5, 5);
    text(painter, g.assign.adjusted(6, 0, -8, 0), textFont(TextStyle::callout), withAlpha(Theme::text.current(), opacity),
         qt(texts.assignTitle), Qt::AlignRight);
  }
  painter.restore();
}

ActivityRow::Target ActivityRow::hit(const QRectF& rect, const QPointF& point) const {
  const Geometry g = layout(rect);
  if (!compact) {
    if (g.assign.contains(point)) return Target::assign;
    if (g.info.contains(point)) return Target::info;
    if (!g.chats.isNull() && g.chats.contains(point)) return Target::chats;
  }
  if (repo && repo->repository && g.repository.contains(point)) return Target::repository;
  if (repo && repo->detail && g.repoDetail.contains(point)) return Target::repoDetail;
  return Target::none;
}

QString ActivityRow::tooltip(const QRectF& rect, const QPointF& point) const {
  const Geometry g = layout(rect);
  if (g.title.contains(point)) return qt(texts.title);
  if (!g.chats.isNull() && !compact && g.chats.contains(point)) return qt(texts.chatTooltip);
  if (g.agent.contains(point)) return qt(texts.agentTooltip);
  if (g.time.contains(point)) return qt(texts.timeTooltip);
  if (!compact && g.info.contains(point)) return QStringLiteral("Activity details");
  if (repo && repo->detail && g.repoDetail.contains(point)) return repo->detail->title;
  return {};
}

}  // namespace pendrel
