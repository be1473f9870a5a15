// The client sheet's icon row, its name field and the icon pipeline from picked file to written PNG.
#include "app/ui/editors/client_editor.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <memory>

#include "app/ui/editors/core/client_editor_model.h"
#include "app/ui/editors/editor_fields.h"
#include "app/ui/editors/icon_file.h"
#include "app/ui/kit/client_icon.h"
#include "app/ui/kit/project_color.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/sheet_frame.h"
#include "app/ui/kit/sheet_message.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

namespace {

constexpr qreal iconRadius = 16;

// The 64 × 64 icon square: the new image, the stored icon or the dashed placeholder.
class IconButton : public QAbstractButton {
 public:
  IconButton(const std::optional<std::string>& client, QWidget* parent = nullptr) : QAbstractButton(parent) {
    setFixedSize(IconFile::pixels, IconFile::pixels);
    setCursor(Qt::PointingHandCursor);
    stored_ = new ClientIcon(optionalQs(client), IconFile::pixels, true, this);
    stored_->setAttribute(Qt::WA_TransparentForMouseEvents);
    stored_->setGeometry(rect());
  }

  // The image shown, or the stored icon, or neither.
  void show(const QImage& preview, bool stored) {
    preview_ = preview;
    stored_->setVisible(preview.isNull() && stored);
    update();
  }
  bool showsPlaceholder() const { return preview_.isNull() && stored_->isHidden(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF square(rect());
    if (!preview_.isNull()) {
      QPainterPath clip;
      clip.addRoundedRect(square, iconRadius, iconRadius);
      painter.setClipPath(clip);
      painter.drawImage(square, preview_);
      return;
    }
    if (!stored_->isHidden()) return;
    const qreal line = 1.5;
    QPen dashed(SheetTheme::border.current(), line);
    // Dash lengths count in pen widths: 4 on, 3 off.
    dashed.setDashPattern({4 / line, 3 / line});
    painter.setPen(dashed);
    painter.setBrush(SheetTheme::field.current());
    const QRectF inside = square.adjusted(line / 2, line / 2, -line / 2, -line / 2);
    painter.drawRoundedRect(inside, iconRadius - line / 2, iconRadius - line / 2);
    const int side = 20;
    const QPixmap symbol = Symbols::pixmap("photo", SheetTheme::muted.current(), side, devicePixelRatioF());
    painter.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side), symbol);
  }

 private:
  QImage preview_;
  ClientIcon* stored_;
};

QString imageFilter() {
  QStringList patterns;
  const QMimeDatabase mimes;
  for (const QByteArray& type : QImageReader::supportedMimeTypes()) {
    for (const QString& suffix : mimes.mimeTypeForName(QString::fromLatin1(type)).suffixes()) {
      patterns.push_back(QStringLiteral("*.") + suffix);
    }
  }
  patterns.removeDuplicates();
  return QStringLiteral("Images (%1)").arg(patterns.join(QLatin1Char(' ')));
}

}  // namespace

QString pickImageFile(QWidget* parent) { return QFileDialog::getOpenFileName(parent, QString(), QString(), imageFilter()); }

SheetFrame* clientEditor(std::optional<std::string> previous,
                         std::function<void(const EditorCommands::ClientResult&)> save, QString iconFolder,
                         ImageFilePicker pick, QWidget* parent) {
  const bool stored = previous && ProjectColor::choices().icon(qs(*previous)).has_value();
  auto model = std::make_shared<ClientEditorModel>(previous, stored);
  auto* frame = new SheetFrame(SheetHeading{qs(model->title()), std::nullopt, {}, qs(model->subtitle())},
                               qs(model->primaryTitle()), parent);

  auto* iconRow = new QWidget;
  auto* row = new QHBoxLayout(iconRow);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(16);
  auto* iconButton = new IconButton(previous);
  row->addWidget(iconButton, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  auto* heading = new QLabel;
  heading->setTextFormat(Qt::RichText);
  heading->setText(QStringLiteral("<span style=\"font-weight:600\">Icon</span><span style=\"color:%1\"> \u00B7 "
                                  "optional</span>")
                       .arg(SheetTheme::muted.current().name()));
  heading->setFont(systemFont(13));
  auto* note = new ThemedLabel(
      QStringLiteral("PNG or JPEG, cropped to a square. Without one, Quillfen uses the client\u2019s initial."),
      TextStyle::footnote, SheetTheme::muted);
  note->setFont(systemFont(12));
  note->setWordWrap(true);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(-6, 0, 0, 0);
  buttons->setSpacing(4);
  auto* choose = new SheetButton(QStringLiteral("Choose\u2026"), SheetButton::Kind::link);
  auto* remove = new SheetButton(QStringLiteral("Remove"), SheetButton::Kind::destructive);
  buttons->addWidget(choose);
  buttons->addWidget(remove);
  buttons->addStretch(1);
  texts->addWidget(heading);
  texts->addWidget(note);
  texts->addLayout(buttons);
  row->addLayout(texts, 1);
  auto* problem = new SheetMessage;
  auto* name = new SheetTextField(QStringLiteral("e.g. Northwind Studio"), qs(model->name), {.autofocus = true});
  frame->addContent(iconRow);
  frame->addContent(problem);
  frame->addContent(new SheetField(QStringLiteral("Client name"), std::nullopt, name));

  auto preview = std::make_shared<QImage>();
  const auto refresh = [=] {
    const bool hasIcon = model->hasIcon();
    iconButton->show(*preview, hasIcon);
    iconButton->setToolTip(hasIcon ? QStringLiteral("Change icon") : QStringLiteral("Choose icon"));
    choose->setText(hasIcon ? QStringLiteral("Change\u2026") : QStringLiteral("Choose\u2026"));
    remove->setVisible(hasIcon);
    problem->setMessage(optionalQs(model->problem));
    frame->setCanSubmit(model->canSubmit());
  };
  refresh();

  const auto chooseIcon = [=] {
    const QString path = pick(frame);
    if (path.isEmpty()) return;
    const std::optional<IconFile::Square> square = IconFile::squarePNG(IconFile::readSquare(path));
    if (!square) {
      model->failed("Quillfen could not read that image.");
    } else if (const IconFile::Written written = IconFile::write(square->png, iconFolder); !written.path) {
      model->failed(written.failure.toStdString());
    } else {
      *preview = square->image;
      model->chose(written.path->toStdString());
    }
    refresh();
  };
  QObject::connect(iconButton, &QAbstractButton::clicked, frame, chooseIcon);
  QObject::connect(choose, &SheetButton::clicked, frame, chooseIcon);
  QObject::connect(remove, &SheetButton::clicked, frame, [model, preview, refresh] {
    *preview = QImage();
    model->remove();
    refresh();
  });
  QObject::connect(name, &SheetTextField::textChanged, frame, [model, refresh](const QString& text) {
    model->name = text.toStdString();
    refresh();
  });
  QObject::connect(frame, &SheetFrame::submit, frame, [model, save = std::move(save)] {
    if (model->canSubmit()) save(model->result());
  });
  return frame;
}

}  // namespace pendrel
