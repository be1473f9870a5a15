// The app rule field, its popup list of installed applications, and application icons.
#include "app/ui/rules/installed_apps.h"

#include <QAbstractListModel>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "app/runner/gui_thread.h"
#include "app/runner/ledger_runner.h"
#include "app/ui/kit/display_text.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/rules/core/app_picker_list.h"

namespace pendrel {

namespace {

QString qText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The theme icon of the entry's Icon name, or the image file it names.
QIcon appIcon(const std::optional<std::string>& icon) {
  static QHash<QString, QIcon> cache;
  const QString key = icon ? qText(*icon) : QString();
  if (const auto found = cache.constFind(key); found != cache.constEnd()) return *found;
  const QIcon fallback = QIcon::fromTheme(QStringLiteral("application-x-executable"));
  QIcon made = fallback;
  if (key.startsWith('/')) {
    if (QFileInfo(key).isFile()) made = QIcon(key);
  } else if (!key.isEmpty()) {
    made = QIcon::fromTheme(key, fallback);
  }
  cache.insert(key, made);
  return made;
}

QFuture<std::vector<InstalledMacApp>> buildCatalogue() {
  return QtConcurrent::run(&Ledger::threads(Ledger::Pool::interactive), [] { return InstalledMacApp::catalog(); });
}

// Where a stored id's entry is: the catalogue, built once per process off the GUI thread.
void whenCatalogued(QObject* context, std::function<void(const std::vector<InstalledMacApp>&)> then) {
  static QFuture<std::vector<InstalledMacApp>> catalogue = buildCatalogue();
  GuiThread::whenEnded(catalogue, context, [then = std::move(then)](QFuture<std::vector<InstalledMacApp>> ended) {
    then(ended.result());
  });
}

constexpr int iconSize = 20;

// A button as wide as the field, drawn as a field box that shows the chosen
// application (or the placeholder) and the up-down chevron.
class Chooser : public QAbstractButton {
 public:
  Chooser(QWidget* parent) : QAbstractButton(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    box_ = new FieldBox(this);
    box_->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(box_);
    box_->row()->setSpacing(8);
    setCursor(Qt::PointingHandCursor);
    // A button asks at least its ideal width by default, which a long app name makes wider than the sheet.
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
  }
  FieldBox* box() const { return box_; }

 protected:
  void paintEvent(QPaintEvent*) override {}

 private:
  FieldBox* box_;
};

}  // namespace

// --- The picker --------------------------------------------------------------

namespace {

class AppListModel : public QAbstractListModel {
 public:
  AppPickerList list;
  std::vector<std::size_t> shown;
  std::optional<std::string> selectedID;

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(shown.size()); }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const InstalledMacApp& app = this->app(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return qText(app.name);
    if (role == Qt::ToolTipRole) return plainToolTip(qText(app.id));
    return {};
  }
  const InstalledMacApp& app(int row) const { return list.apps()[shown[std::size_t(row)]]; }
  bool twin(int row) const { return list.sharesName(shown[std::size_t(row)]); }
  bool checked(int row) const { return selectedID && *selectedID == app(row).id; }
  void filter(const QString& search) {
    beginResetModel();
    shown = list.matching(search.toStdString());
    endResetModel();
  }
  // The chosen app's row among those shown, if the search shows it.
  QModelIndex checkedIndex() const {
    for (int row = 0; row < rowCount({}); ++row) {
      if (checked(row)) return index(row);
    }
    return {};
  }
};

// A row: the icon, the name and (for shared names) the id under it, and the checkmark of the chosen app.
class AppRowDelegate : public QStyledItemDelegate {
 public:
  // The two row heights are measured once: the list asks every row for its size on each keystroke.
  AppRowDelegate(const AppListModel& model, QObject* parent)
      : QStyledItemDelegate(parent),
        model_(model),
        single_(3 + std::max(iconSize, QFontMetrics(textFont(TextStyle::body)).height()) + 3),
        double_(3 +
                std::max(iconSize, QFontMetrics(textFont(TextStyle::body)).height() + 2 +
                                       QFontMetrics(textFont(TextStyle::caption)).height()) +
                3) {}

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
    return {0, model_.twin(index.row()) ? double_ : single_};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    const InstalledMacApp& app = model_.app(row);
    painter->save();
    if (option.state & QStyle::State_MouseOver) {
      painter->fillRect(option.rect, SheetTheme::soft.current());
    }
    const QRect area = option.rect.adjusted(4, 3, -4, -3);
    const int dpr = int(painter->device()->devicePixelRatioF());
    painter->drawPixmap(QRect(area.left(), area.center().y() - iconSize / 2, iconSize, iconSize),
                        appIcon(app.icon).pixmap(iconSize, iconSize));
    int right = area.right();
    if (model_.checked(row)) {
      const QPixmap mark = Symbols::pixmap("checkmark", Theme::accent.current(), 12, dpr);
      painter->drawPixmap(right - 12, area.center().y() - 6, mark);
      right -= 20;
    }
    const QRect text(area.left() + iconSize + 8, area.top(), right - area.left() - iconSize - 8, area.height());
    const QFont body = textFont(TextStyle::body);
    const QFontMetrics bodyMetrics(body);
    painter->setPen(Theme::text.current());
    painter->setFont(body);
    const QString name = elidedLine(bodyMetrics, qText(app.name), text.width());
    if (!model_.twin(row)) {
      painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, name);
    } else {
      const QFont caption = textFont(TextStyle::caption);
      const int top = text.top() + (text.height() - bodyMetrics.height() - 2 - QFontMetrics(caption).height()) / 2;
      painter->drawText(QRect(text.left(), top, text.width(), bodyMetrics.height()), Qt::AlignLeft, name);
      painter->setFont(caption);
      painter->setPen(Theme::secondary.current());
      painter->drawText(QRect(text.left(), top + bodyMetrics.height() + 2, text.width(), QFontMetrics(caption).height()),
                        Qt::AlignLeft, elidedLine(QFontMetrics(caption), qText(app.id), text.width()));
    }
    painter->restore();
  }

 private:
  const AppListModel& model_;
  int single_;
  int double_;
};

}  // namespace

struct InstalledAppPicker::View {
  AppListModel model;
  bool loading = true;
  QString search;
  QLineEdit* field = nullptr;
  QLabel* status = nullptr;
  QListView* list = nullptr;
};

InstalledAppPicker::InstalledAppPicker(std::optional<std::string> selectedID, QWidget* parent)
    : QWidget(parent, Qt::Popup), view_(new View) {
  setAttribute(Qt::WA_DeleteOnClose);
  connect(this, &QObject::destroyed, [view = view_] { delete view; });
  view_->model.selectedID = std::move(selectedID);
  setFixedWidth(340);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, SheetTheme::body.current());
  palette.setColor(QPalette::Base, SheetTheme::body.current());
  palette.setColor(QPalette::Text, Theme::text.current());
  palette.setColor(QPalette::WindowText, Theme::text.current());
  setPalette(palette);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(10);
  view_->field = new QLineEdit(this);
  view_->field->setPlaceholderText(QStringLiteral("Search installed apps"));
  view_->field->setClearButtonEnabled(true);
  column->addWidget(view_->field);

  auto* scroll = new QWidget(this);
  scroll->setFixedHeight(220);
  auto* inside = new QVBoxLayout(scroll);
  inside->setContentsMargins(0, 0, 0, 0);
  inside->setSpacing(0);
  view_->status = new ThemedLabel(QStringLiteral("Finding apps\u2026"), TextStyle::body, Theme::secondary);
  view_->status->setContentsMargins(0, 10, 0, 10);
  view_->status->setWordWrap(true);
  inside->addWidget(view_->status);
  view_->list = new QListView(scroll);
  view_->list->setModel(&view_->model);
  view_->list->setItemDelegate(new AppRowDelegate(view_->model, view_->list));
  view_->list->setFrameShape(QFrame::NoFrame);
  view_->list->setMouseTracking(true);
  view_->list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  view_->list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->list->setSelectionMode(QAbstractItemView::NoSelection);
  view_->list->setFocusPolicy(Qt::NoFocus);
  inside->addWidget(view_->list, 1);
  column->addWidget(scroll);

  auto* divider = new QFrame(this);
  divider->setFrameShape(QFrame::HLine);
  divider->setFixedHeight(1);
  divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(SheetTheme::border.current().name()));
  column->addWidget(divider);
  auto* browseButton = new SheetButton(QStringLiteral("Browse\u2026"), SheetButton::Kind::link, this);
  column->addWidget(browseButton, 0, Qt::AlignLeft);

  connect(view_->field, &QLineEdit::textChanged, this, &InstalledAppPicker::setSearch);
  connect(view_->field, &QLineEdit::returnPressed, this, &InstalledAppPicker::pickSingle);
  connect(view_->list, &QListView::clicked, this, [this](const QModelIndex& index) { pickRow(index.row()); });
  connect(browseButton, &SheetButton::clicked, this, &InstalledAppPicker::browse);
  view_->field->setFocus();

  // A picker closed before the catalogue arrives is gone: the catalogue is dropped.
  GuiThread::whenEnded(buildCatalogue(), this, [this](QFuture<std::vector<InstalledMacApp>> apps) {
    view_->model.list = AppPickerList(apps.result());
    view_->loading = false;
    setSearch(view_->search);
  });
}

bool InstalledAppPicker::loading() const { return view_->loading; }

std::vector<InstalledMacApp> InstalledAppPicker::shownApps() const {
  std::vector<InstalledMacApp> apps;
  for (int row = 0; row < view_->model.rowCount({}); ++row) apps.push_back(view_->model.app(row));
  return apps;
}

QString InstalledAppPicker::statusText() const { return view_->status->isHidden() ? QString() : view_->status->text(); }

std::optional<QString> InstalledAppPicker::idLine(int row) const {
  if (!view_->model.twin(row)) return std::nullopt;
  return qText(view_->model.app(row).id);
}

bool InstalledAppPicker::checked(int row) const { return view_->model.checked(row); }

void InstalledAppPicker::setSearch(const QString& text) {
  view_->search = text;
  if (view_->field->text() != text) view_->field->setText(text);
  if (view_->loading) return;
  view_->model.filter(text);
  // The chosen app's row reads as selected to assistive tools. The list takes no selection from the user and
  // paints none: the checkmark shows the choice.
  if (const QModelIndex chosen = view_->model.checkedIndex(); chosen.isValid()) {
    view_->list->selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect);
  }
  const bool empty = view_->model.shown.empty();
  view_->status->setText(qText(AppPickerList::emptyText(text.toStdString())));
  view_->status->setVisible(empty);
}

void InstalledAppPicker::pickSingle() {
  if (view_->loading) return;
  if (const auto index = view_->model.list.returnPick(view_->search.toStdString())) {
    emit picked(view_->model.list.apps()[*index]);
  }
}

void InstalledAppPicker::pickRow(int row) {
  if (row >= 0 && row < view_->model.rowCount({})) emit picked(view_->model.app(row));
}

// --- The field ---------------------------------------------------------------

AppRuleField::AppRuleField(std::string name, std::optional<std::string> appID, bool manual, bool optional,
                           QWidget* parent)
    : QWidget(parent), name_(std::move(name)), appID_(std::move(appID)), manual_(manual), optional_(optional) {
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  rebuild();
  if (appID_) {
    whenCatalogued(this, [this](const std::vector<InstalledMacApp>& apps) {
      std::optional<std::string> icon;
      bool found = false;
      for (const InstalledMacApp& app : apps) {
        if (appID_ && app.id == *appID_) {
          icon = app.icon;
          found = true;
          break;
        }
      }
      if (!found) return;
      storedIcon_ = icon;
      rebuild();
    });
  }
}

AppRuleField::~AppRuleField() {
  // Popups still waiting to be deleted go with the field, which must not hear of it half destroyed.
  for (auto* picker : findChildren<InstalledAppPicker*>(Qt::FindDirectChildrenOnly)) disconnect(picker, nullptr, this, nullptr);
}

// The popup goes at once, though it is deleted later: it may be what asked for this.
// By then a newer popup may be the field's, which its deletion must leave alone.
void AppRuleField::closePicker() {
  if (InstalledAppPicker* picker = picker_) {
    picker_.clear();
    disconnect(picker, &QObject::destroyed, this, nullptr);
    connect(picker, &QObject::destroyed, this, &AppRuleField::rebuild);
    picker->close();
  }
}

std::optional<std::string> AppRuleField::chosenIcon() const {
  if (pickedApp_ && appID_ && pickedApp_->id == *appID_) return pickedApp_->icon.value_or("");
  if (storedIcon_) return storedIcon_->value_or("");
  return std::nullopt;
}

bool AppRuleField::showsIcon() const { return appID_ && !manual_ && chosenIcon(); }

void AppRuleField::rebuild() {
  // The old rows go at once but are deleted later: one of them may be what asked for this.
  if (content_) {
    column_->removeWidget(content_);
    content_->hide();
    content_->setParent(nullptr);
    content_->deleteLater();
  }
  auto* inner = new QWidget;
  auto* rows = new QVBoxLayout(inner);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(8);

  if (manual_) {
    auto* text = new SheetTextField(QStringLiteral("e.g. Xcode"), qText(name_), {}, inner);
    text->setObjectName("app-name");
    connect(text, &SheetTextField::textChanged, this, [this](const QString& typed) {
      name_ = typed.toStdString();
      emit changed();
    });
    rows->addWidget(text);
    auto* choose = new SheetButton(QStringLiteral("Choose an installed app"), SheetButton::Kind::link, inner);
    choose->setObjectName("app-chooser");
    choose->setAccessibleName(appID_ ? "App, " + qText(name_)
                                     : optional_ ? QStringLiteral("Only in app, any app")
                                                 : QStringLiteral("Choose an installed app"));
    connect(choose, &SheetButton::clicked, this, &AppRuleField::showApps);
    rows->addWidget(choose, 0, Qt::AlignLeft);
  } else {
    auto* chooser = new Chooser(inner);
    chooser->setObjectName("app-chooser");
    chooser->box()->setFocused(bool(picker_));
    QHBoxLayout* row = chooser->box()->row();
    if (appID_) {
      const auto icon = chosenIcon();
      // A desktop without the icon's theme has nothing to draw: the name stands alone.
      const QIcon image = icon ? appIcon(icon->empty() ? std::nullopt : icon) : QIcon();
      if (!image.isNull()) {
        auto* label = new QLabel(chooser->box());
        label->setObjectName("app-icon");
        label->setPixmap(image.pixmap(iconSize, iconSize));
        row->addWidget(label);
      }
      auto* label = new ThemedLabel(qText(name_), TextStyle::body, Theme::text, std::nullopt, chooser->box());
      label->setObjectName("app-name");
      row->addWidget(label);
    } else {
      auto* placeholder = new ThemedLabel(optional_ ? QStringLiteral("Any app") : QStringLiteral("Choose an installed app"),
                                          TextStyle::body, SheetTheme::muted, std::nullopt, chooser->box());
      placeholder->setObjectName("app-name");
      row->addWidget(placeholder);
    }
    row->addStretch(1);
    auto* chevron = new QLabel(chooser->box());
    chevron->setPixmap(Symbols::pixmap("chevron.up.chevron.down", SheetTheme::muted.current(), 10, devicePixelRatioF()));
    row->addWidget(chevron);
    chooser->setAccessibleName(appID_ ? "App, " + qText(name_)
                                      : optional_ ? QStringLiteral("Only in app, any app")
                                                  : QStringLiteral("Choose an installed app"));
    connect(chooser, &QAbstractButton::clicked, this, &AppRuleField::showApps);
    rows->addWidget(chooser);
  }

  auto* links = new QHBoxLayout;
  links->setSpacing(12);
  if (!manual_) {
    auto* match = new SheetButton(QStringLiteral("Match by app name"), SheetButton::Kind::link, inner);
    match->setObjectName("match-by-name");
    connect(match, &SheetButton::clicked, this, &AppRuleField::matchByName);
    links->addWidget(match);
  }
  if (optional_ && (manual_ || appID_)) {
    auto* clear = new SheetButton(QStringLiteral("Clear app restriction"), SheetButton::Kind::link, inner);
    clear->setObjectName("clear-restriction");
    connect(clear, &SheetButton::clicked, this, &AppRuleField::clearRestriction);
    links->addWidget(clear);
  }
  links->addStretch(1);
  if (links->count() > 1) {
    rows->addLayout(links);
  } else {
    delete links;
  }
  if (error_) {
    auto* message = new ThemedLabel(*error_, TextStyle::callout, Theme::recording, std::nullopt, inner);
    message->setObjectName("app-error");
    message->setWordWrap(true);
    rows->addWidget(message);
  }

  const QString label = optional_ ? QStringLiteral("Only in app")
                       : manual_  ? QStringLiteral("App name contains")
                                  : QStringLiteral("App");
  content_ = new SheetField(label, optional_ ? std::optional<QString>(QStringLiteral("optional")) : std::nullopt, inner,
                            this);
  column_->addWidget(content_);
}

void AppRuleField::showApps() {
  if (picker_) return;
  auto* picker = new InstalledAppPicker(appID_, this);
  picker_ = picker;
  connect(picker, &InstalledAppPicker::picked, this, &AppRuleField::choose);
  connect(picker, &InstalledAppPicker::browse, this, [this] {
    closePicker();
    browse();
  });
  connect(picker, &QObject::destroyed, this, [this] {
    picker_.clear();
    rebuild();
  });
  const QWidget* anchor = content_->findChild<QWidget*>("app-chooser");
  const QPoint below = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height() + 4)) : mapToGlobal(QPoint(0, height()));
  picker->move(below);
  picker->show();
  rebuild();
}

void AppRuleField::choose(const InstalledMacApp& app) {
  pickedApp_ = app;
  name_ = app.name;
  appID_ = app.id;
  manual_ = false;
  error_.reset();
  closePicker();
  rebuild();
  emit changed();
}

void AppRuleField::matchByName() {
  manual_ = true;
  appID_.reset();
  error_.reset();
  rebuild();
  emit changed();
}

void AppRuleField::clearRestriction() {
  name_.clear();
  appID_.reset();
  manual_ = false;
  error_.reset();
  rebuild();
  emit changed();
}

void AppRuleField::browse() {
  if (files_) return;
  auto* dialog = new QFileDialog(window(), QStringLiteral("Choose an app"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setNameFilter(QStringLiteral("Applications (*.desktop)"));
  files_ = dialog;
  connect(dialog, &QFileDialog::fileSelected, this, &AppRuleField::chooseFile);
  dialog->open();
}

void AppRuleField::chooseFile(const QString& path) {
  const QFileInfo file(path);
  if (!file.isFile() || !file.isReadable()) {
    error_ = QStringLiteral("Couldn\u2019t open the selected app. Try choosing it again.");
  } else if (const auto app = InstalledMacApp::readChosen(path.toStdString())) {
    choose(*app);
    return;
  } else {
    error_ = QStringLiteral("Choose an app that can appear in the foreground.");
  }
  rebuild();
  emit changed();
}

}  // namespace pendrel
