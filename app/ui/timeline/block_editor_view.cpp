// The block editor's header, picker, tick and buttons.
#include "app/ui/timeline/block_editor_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "app/platform/url_opener.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/timeline/editor_controls.h"

namespace pendrel {

namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// A label that does something when clicked, or pressed with the space bar once focused.
class ClickableLabel : public ThemedLabel {
 public:
  ClickableLabel(const QString& text, TextStyle style, ThemeColor color, std::function<void()> clicked, QWidget* parent)
      : ThemedLabel(text, style, color, std::nullopt, parent), clicked_(std::move(clicked)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) clicked_();
  }

 private:
  std::function<void()> clicked_;
};

}  // namespace

BlockEditorView::BlockEditorView(FocusRow block, const std::vector<std::string>& projects, std::string range,
                                 bool saving, AlwaysSendTarget target, std::optional<FocusRule> existingRule,
                                 const std::string& project, Save save, QWidget* parent)
    : QWidget(parent),
      block_(std::move(block)),
      target_(std::move(target)),
      existingRule_(std::move(existingRule)),
      save_(std::move(save)) {
  setObjectName("block-editor");
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(16, 16, 16, 16);
  stack->setSpacing(12);
  addHeader(stack, BlockEditor::header(block_, target_, std::move(range)));
  if (block_.closed) {
    addControls(stack, projects, project, saving);
  } else {
    auto* recording =
        wrappingLabel(qt(std::string(BlockEditor::stillRecording)), TextStyle::callout, Theme::secondary, this);
    recording->setObjectName("block-still-recording");
    stack->addWidget(recording);
  }
  stack->addStretch(1);
}

void BlockEditorView::addHeader(QVBoxLayout* stack, const BlockEditor::Header& header) {
  auto* lines = new QVBoxLayout;
  lines->setSpacing(3);
  const auto line = [&](const std::string& text, TextStyle style, ThemeColor color) {
    lines->addWidget(wrappingLabel(qt(text), style, color, this));
  };
  title_ = oneLineLabel(qt(header.title), TextStyle::headline, Theme::text, std::nullopt, this);
  lines->addWidget(title_);
  line(header.range, TextStyle::callout, Theme::secondary);
  if (header.client) line(*header.client, TextStyle::callout, Theme::secondary);
  if (header.rule) line(*header.rule, TextStyle::caption, Theme::secondary);
  if (header.link) {
    link_ = new ClickableLabel(qt(header.link->text), TextStyle::caption, Theme::accent,
                               [url = header.link->url] { UrlOpener::open(url); }, this);
    link_->setToolTip(plainToolTip(qt(header.link->url)));
    lines->addWidget(link_);
  }
  stack->addLayout(lines);
}

void BlockEditorView::addControls(QVBoxLayout* stack, const std::vector<std::string>& projects,
                                  const std::string& project, bool saving) {
  picker_ = new ProjectPicker(QStringLiteral("Project"), projects, project, this);
  stack->addWidget(picker_);

  // A check box cannot wrap its text: a long target's label wraps beside it and toggles it too.
  auto* tick = new QHBoxLayout;
  tick->setSpacing(6);
  const QString label = qt(BlockEditor::rememberLabel(target_));
  const QString help = qt(BlockEditor::rememberHelp(target_, existingRule_));
  remember_ = new QCheckBox(this);
  remember_->setAccessibleName(label);
  remember_->setToolTip(plainToolTip(help));
  tick->addWidget(remember_, 0, Qt::AlignTop);
  rememberLabel_ = new ClickableLabel(label, TextStyle::callout, Theme::text, [this] {
    if (remember_->isEnabled()) remember_->toggle();
  }, this);
  wrapWithin(rememberLabel_);
  rememberLabel_->setToolTip(plainToolTip(help));
  tick->addWidget(rememberLabel_, 1);
  stack->addLayout(tick);

  buttons_ = new EditorButtons(qt(BlockEditor::ignoreTitle(block_)), saving, this);
  stack->addWidget(buttons_);

  setFocusProxy(picker_->box());
  connect(picker_, &ProjectPicker::projectChanged, this, &BlockEditorView::refresh);
  connect(remember_, &QCheckBox::toggled, this, &BlockEditorView::refresh);
  connect(buttons_, &EditorButtons::ignoreClicked, this, [this] { save_(BlockEditor::ignore(block_)); });
  connect(buttons_, &EditorButtons::saveClicked, this,
          [this] { save_(BlockEditor::save(choice(), target_, existingRule_)); });
  refresh();
}

BlockEditor::Choice BlockEditorView::choice() const { return {picker_->project(), remember_->isChecked()}; }

void BlockEditorView::refresh() {
  const BlockEditor::Choice now = choice();
  // The tick keeps its state while disabled: with "No project" it saves no rule.
  remember_->setEnabled(BlockEditor::rememberEnabled(now));
  rememberLabel_->setEnabled(remember_->isEnabled());
  buttons_->setSaveEnabled(BlockEditor::saveEnabled(block_, now));
}

}  // namespace pendrel
