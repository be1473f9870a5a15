// The report model: choices remembered per client, fetches and renders by generation, derived texts.
#include "app/ui/reports/report_model.h"

#include <QCollator>
#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

#include "app/model/core/display_format.h"
#include "app/model/core/snapshot.h"
#include "app/model/model_tasks.h"
#include "app/ui/kit/core/report_calendar.h"
#include "app/ui/reports/core/report_clients.h"
#include "app/ui/reports/core/report_rows_request.h"
#include "app/ui/reports/core/report_status_texts.h"
#include "app/ui/reports/pdf/report_fonts.h"
#include "app/ui/reports/report_save_dialog.h"
#include "core/engine/base/values.h"

namespace pendrel {

namespace {

constexpr int renderPause = 150;

QString text(const std::string& value) { return QString::fromStdString(value); }

QString key(const char* prefix, const std::string& client = {}) {
  return QString::fromLatin1(prefix) + text(client);
}

std::vector<std::string> systemLanguages() {
  std::vector<std::string> languages;
  for (const QString& language : QLocale::system().uiLanguages()) languages.push_back(language.toStdString());
  return languages;
}

}  // namespace

ReportModel::Services ReportModel::standardServices() {
  return {Ledger::run, [] { return Values::nowMillis(); },
          std::make_unique<QSettings>(QStringLiteral("velmorrow"), QStringLiteral("Quillfen")), systemLanguages(),
          chooseReportDestination};
}

ReportModel::ReportModel(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), renderDelay_(new QTimer(this)) {
  // The faces are registered here, on the GUI thread, before any render uses them on a worker.
  ReportPdf::registerReportFonts();
  renderDelay_->setSingleShot(true);
  renderDelay_->setInterval(renderPause);
  connect(renderDelay_, &QTimer::timeout, this, [this] {
    if (std::optional<PendingRender> pending = std::exchange(waiting_, std::nullopt)) startRender(std::move(*pending));
  });
}

ReportModel::~ReportModel() = default;

// --- Published values ---------------------------------------------------------

void ReportModel::setClients(std::vector<std::string> clients) {
  clients_ = std::move(clients);
  emit clientsChanged();
}

void ReportModel::setClient(std::string client) {
  client_ = std::move(client);
  emit clientChanged();
}

void ReportModel::publishProjects(std::set<std::string> projects) {
  projects_ = std::move(projects);
  emit projectsChanged();
}

void ReportModel::setLoading(bool loading) {
  loading_ = loading;
  emit loadingChanged();
}

void ReportModel::setUpdating(bool updating) {
  updating_ = updating;
  emit updatingChanged();
}

void ReportModel::setExportingPdf(bool exporting) {
  exportingPdf_ = exporting;
  emit exportingPdfChanged();
}

void ReportModel::setLoadError(std::optional<std::string> error) {
  loadError_ = std::move(error);
  emit loadErrorChanged();
}

void ReportModel::setRangeError(std::optional<std::string> error) {
  rangeError_ = std::move(error);
  emit rangeErrorChanged();
}

void ReportModel::setOptions(ReportOptions options) {
  const ReportOptions previous = std::exchange(options_, std::move(options));
  emit optionsChanged();
  afterOptionsChange(previous);
}

// --- Clients ------------------------------------------------------------------

void ReportModel::configure(const Snapshot& snapshot, long long revision) {
  timezone_ = snapshot.timezone;
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  ReportClients::Catalogue catalogue =
      ReportClients::catalogue(snapshot.clients, snapshot.projects, [&collator](const std::string& a, const std::string& b) {
        return collator.compare(text(a), text(b)) < 0;
      });
  projectsByClient_ = std::move(catalogue.projectsByClient);
  billableClients_ = catalogue.billableClients;
  if (catalogue.clients != clients_) setClients(catalogue.clients);

  if (!client_.empty() && std::find(clients_.begin(), clients_.end(), client_) != clients_.end()) {
    std::set<std::string> kept = ReportClients::kept(projects_, projectNames());
    if (kept != projects_) publishProjects(std::move(kept));
    if (lastRevision_ != revision) {
      lastRevision_ = revision;
      fetch();
    }
    return;
  }
  lastRevision_ = revision;
  std::optional<std::string> last;
  if (const QVariant stored = services_.settings->value(key("report.lastClient")); stored.isValid()) {
    last = stored.toString().toStdString();
  }
  const std::optional<std::string> chosen = ReportClients::choice(catalogue, last);
  if (!chosen) {
    clear();
    return;
  }
  apply(*chosen);
  fetch();
}

void ReportModel::clear() {
  renderDelay_->stop();
  waiting_.reset();
  ++fetchGeneration_;
  ++renderGeneration_;
  setClient({});
  publishProjects({});
  data_.reset();
  emit dataChanged();
  rendering_.reset();
  emit renderingChanged();
  preview_.reset();
  emit previewChanged();
  setLoading(false);
  setUpdating(false);
  setLoadError(std::nullopt);
}

void ReportModel::apply(const std::string& client) {
  setClient(client);
  services_.settings->setValue(key("report.lastClient"), text(client));
  restoring_ = true;
  ReportOptions options;
  options.language = preferred(services_.languages);
  options.detail = ReportDetail::day;
  options.groupBy = ReportGroupBy::project;
  if (const QVariant stored = services_.settings->value(key("report.options.", client)); stored.isValid()) {
    try {
      options = ReportOptions::decode(stored.toByteArray().toStdString());
    } catch (const std::exception&) {
      // Choices that no longer read leave the client at the defaults.
    }
  }
  options.personName = services_.settings->value(key("report.personName")).toString().toStdString();
  options.from = services_.settings->value(key("report.from")).toString().toStdString();
  setOptions(std::move(options));
  restoring_ = false;
  std::set<std::string> stored;
  for (const QString& name : services_.settings->value(key("report.projects.", client)).toStringList()) {
    stored.insert(name.toStdString());
  }
  publishProjects(ReportClients::kept(stored, projectNames()));
}

void ReportModel::select(const std::string& client) {
  if (client == client_ || client.empty()) return;
  apply(client);
  fetch();
}

// --- Projects and options -------------------------------------------------------

std::vector<std::string> ReportModel::projectNames() const {
  const auto found = projectsByClient_.find(client_);
  return found == projectsByClient_.end() ? std::vector<std::string>{} : found->second;
}

bool ReportModel::includes(const std::string& project) const { return projects_.empty() || projects_.count(project); }

void ReportModel::toggle(const std::string& project) {
  setProjects(ReportClients::toggled(projects_, projectNames(), project));
}

void ReportModel::selectAllProjects() { setProjects({}); }

void ReportModel::setProjects(std::set<std::string> projects) {
  if (projects == projects_) return;
  publishProjects(std::move(projects));
  if (!client_.empty()) {
    QStringList sorted;
    for (const std::string& name : projects_) sorted.append(text(name));
    services_.settings->setValue(key("report.projects.", client_), sorted);
  }
  fetch();
}

void ReportModel::toggle(ReportOptionalColumn column) {
  ReportOptions options = options_;
  if (!options.columns.erase(column)) options.columns.insert(column);
  setOptions(std::move(options));
}

void ReportModel::choose(ReportRangeChoice range) {
  ReportOptions options = options_;
  if (range != ReportRangeChoice::custom) {
    options.range = ReportRange(static_cast<ReportRange::Kind>(static_cast<int>(range)));
  } else if (isCustomRange()) {
    return;
  } else {
    auto [start, end] = customDays();
    options.range = ReportRange::custom(std::move(start), std::move(end));
  }
  setOptions(std::move(options));
}

std::pair<std::string, std::string> ReportModel::customDays() const {
  if (isCustomRange()) return {options_.range.start, options_.range.end};
  const DayBounds bounds = options_.range.bounds(timezone_, services_.clock());
  return {bounds.start, ReportCalendar::adding(-1, bounds.endExclusive)};
}

void ReportModel::setCustom(const std::optional<std::string>& start, const std::optional<std::string>& end) {
  const auto [shownStart, shownEnd] = customDays();
  ReportOptions options = options_;
  options.range = ReportRange::custom(start.value_or(shownStart), end.value_or(shownEnd));
  setOptions(std::move(options));
}

void ReportModel::afterOptionsChange(const ReportOptions& previous) {
  if (restoring_) return;
  if (!client_.empty()) {
    ReportOptions stored = options_;
    stored.personName.clear();
    stored.from.clear();
    services_.settings->setValue(key("report.options.", client_), QByteArray::fromStdString(stored.toJSON().compactText()));
    services_.settings->setValue(key("report.personName"), text(options_.personName));
    services_.settings->setValue(key("report.from"), text(options_.from));
  }
  if (!(previous.range == options_.range)) {
    fetch();
  } else if (!(previous == options_)) {
    scheduleRender(true);
  }
}

// --- Fetching and rendering -------------------------------------------------------

void ReportModel::fetch() {
  const int generation = ++fetchGeneration_;
  if (client_.empty()) {
    setLoading(false);
    return;
  }
  const DayBounds bounds = options_.range.bounds(timezone_, services_.clock());
  // Day strings of one form order as the days do.
  if (!(bounds.start < bounds.endExclusive)) {
    setLoading(false);
    setRangeError("The last day is before the first day.");
    return;
  }
  setRangeError(std::nullopt);
  setLoading(true);
  const std::vector<std::string> projects(projects_.begin(), projects_.end());
  services_.runner(
      Ledger::reportRowsArguments(bounds.start, bounds.endExclusive, client_, projects), std::nullopt, std::nullopt,
      this, [this, generation](const Ledger::Outcome& outcome) { finishFetch(generation, outcome); },
      Ledger::Pool::interactive);
}

void ReportModel::finishFetch(int generation, const Ledger::Outcome& outcome) {
  if (generation != fetchGeneration_) return;
  // A year's rows take tens of milliseconds to decode: that happens on the pool.
  ModelTasks::offload(
      this,
      [outcome]() -> Fetched {
        try {
          return std::make_shared<const ReportData>(ReportData::decode(outcome.bytes()));
        } catch (...) {
          return Ledger::failureDescription(std::current_exception());
        }
      },
      [this, generation](Fetched fetched) { showFetched(generation, std::move(fetched)); });
}

void ReportModel::showFetched(int generation, Fetched fetched) {
  if (generation != fetchGeneration_) return;
  setLoading(false);
  if (auto* failure = std::get_if<std::string>(&fetched)) {
    setLoadError(std::move(*failure));
    return;
  }
  setLoadError(std::nullopt);
  data_ = std::get<std::shared_ptr<const ReportData>>(std::move(fetched));
  emit dataChanged();
  scheduleRender(false);
}

void ReportModel::scheduleRender(bool delay) {
  renderDelay_->stop();
  waiting_.reset();
  const int generation = ++renderGeneration_;
  if (!data_) {
    setUpdating(false);
    return;
  }
  PendingRender pending{data_, options_, generation};
  setUpdating(true);
  if (!delay) {
    startRender(std::move(pending));
    return;
  }
  waiting_ = std::move(pending);
  renderDelay_->start();
}

void ReportModel::startRender(PendingRender pending) {
  render(std::move(pending.data), std::move(pending.options), services_.clock(),
         [this, generation = pending.generation](ReportRendering rendering) {
           finishRender(generation, std::move(rendering));
         });
}

void ReportModel::render(std::shared_ptr<const ReportData> data, ReportOptions options, std::int64_t generatedAt,
                         std::function<void(ReportRendering)> done) {
  QPointer<ReportModel> receiver(this);
  Ledger::threads(Ledger::Pool::interactive)
      .start([data = std::move(data), options = std::move(options), generatedAt, receiver, done = std::move(done)] {
        ReportRendering rendering = ReportRendering::make(*data, options, generatedAt);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [receiver, done, rendering = std::move(rendering)]() mutable {
              // Looked at on the GUI thread, where the model cannot go while this runs.
              if (receiver) done(std::move(rendering));
            },
            Qt::QueuedConnection);
      });
}

void ReportModel::finishRender(int generation, ReportRendering rendering) {
  if (generation != renderGeneration_) return;
  auto made = std::make_shared<const ReportRendering>(std::move(rendering));
  auto preview = std::make_shared<ReportPreview>(made->pdf);
  rendering_ = std::move(made);
  emit renderingChanged();
  // Bytes that do not open as a PDF leave no preview to show.
  preview_ = preview->opened() ? std::move(preview) : nullptr;
  emit previewChanged();
  setUpdating(false);
}

// --- Derived values -------------------------------------------------------------

bool ReportModel::hasContent() const { return rendering_ && !rendering_->isEmpty(); }

bool ReportModel::canExport() const { return data_ && hasContent() && !loading_ && !loadError_ && !rangeError_; }

QString ReportModel::subtitle() const {
  if (client_.empty()) return {};
  const auto [start, end] = customDays();
  return text(ReportStatusTexts::subtitle(client_, start, end));
}

std::optional<QString> ReportModel::hoursText() const {
  if (!rendering_) return std::nullopt;
  const std::optional<std::string> hours = ReportStatusTexts::hoursText(rendering_->document);
  return hours ? std::optional(text(*hours)) : std::nullopt;
}

std::optional<QString> ReportModel::amountText() const {
  if (!rendering_) return std::nullopt;
  const std::optional<std::string> amount = ReportStatusTexts::amountText(rendering_->document);
  return amount ? std::optional(text(*amount)) : std::nullopt;
}

int ReportModel::pageCount() const { return preview_ ? preview_->pageCount() : 0; }

std::vector<QString> ReportModel::warningTexts() const {
  std::vector<QString> texts;
  if (!rendering_) return texts;
  const std::string locale = QLocale().name().toStdString();
  for (const std::string& warning : ReportStatusTexts::warningTexts(
           rendering_->document, [&locale](std::int64_t count) { return countText(count, locale); })) {
    texts.push_back(text(warning));
  }
  return texts;
}

}  // namespace pendrel
