// The labelled rows of a sheet and the box every single-line input of a sheet is drawn in.
#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QHBoxLayout;

namespace pendrel {

// A caption over the row's inputs: the label, and after " · " a short note
// in the muted colour; the two wrap together as one text.
class SheetField : public QWidget {
  Q_OBJECT

 public:
  SheetField(const QString& label, const std::optional<QString>& note, QWidget* content, QWidget* parent = nullptr);

  QLabel* caption() const { return caption_; }
  // The note after the label changes with what the sheet shows.
  void setNote(const std::optional<QString>& note);

 private:
  void restyle();

  QString label_;
  std::optional<QString> note_;
  QLabel* caption_;
};

// A rounded box exactly 40 high with an inset of 12 left and right: the field
// colour with a thin border, or when focused the focused fill with an accent
// border 1.5 wide and a faint accent ring 3 beyond the box. The ring lies
// behind the box on the nearest ancestor that has room for it, so it changes
// nothing in the layout.
class FieldBox : public QWidget {
  Q_OBJECT

 public:
  explicit FieldBox(QWidget* parent = nullptr);
  ~FieldBox() override;

  // The row the box's content goes into.
  QHBoxLayout* row() const { return row_; }
  bool focused() const { return focused_; }
  void setFocused(bool focused);
  // Where the ring is drawn, in the box's own coordinates; empty while unfocused.
  QRect ringRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void placeRing();

  QHBoxLayout* row_;
  bool focused_ = false;
  QPointer<QWidget> ring_;
};

// The sheet's text input: a plain field in a `FieldBox`, with optional fixed
// texts before and after it. `mono` draws the monospaced face at 12;
// `numeric` a 15 semibold face aligned right (the look only: nothing typed is
// refused). With `autofocus` the field takes the keyboard focus one turn of
// the event loop after it is first shown.
class SheetTextField : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    std::optional<QString> prefix = std::nullopt;
    std::optional<QString> suffix = std::nullopt;
    bool mono = false;
    bool numeric = false;
    bool autofocus = false;
  };

  SheetTextField(const QString& placeholder, const QString& text, const Options& options, QWidget* parent = nullptr);

  QString text() const;
  void setText(const QString& text);
  QLineEdit* lineEdit() const { return edit_; }
  FieldBox* box() const { return box_; }
  QLabel* prefixLabel() const { return prefix_; }
  QLabel* suffixLabel() const { return suffix_; }

 signals:
  // Every keystroke's new text.
  void textChanged(const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FieldBox* box_;
  QLineEdit* edit_;
  QLabel* prefix_ = nullptr;
  QLabel* suffix_ = nullptr;
  bool autofocus_;
  bool shown_ = false;
};

}  // namespace pendrel
