// ReportModel: the state behind the Reports page: clients, one client's choices, its rows, the rendered preview and the exports.
#pragma once

#include <QObject>
#include <QSettings>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/model/ledger_model.h"
#include "app/ui/reports/core/report_choices.h"
#include "app/ui/reports/core/report_data.h"
#include "app/ui/reports/core/report_options.h"
#include "app/ui/reports/pdf/report_rendering.h"
#include "app/ui/reports/report_preview.h"

namespace pendrel {

struct Snapshot;

// Lives on the GUI thread, and so does every call. Each published value has
// a change signal, emitted on every assignment. Fetches run the report-rows
// command through the runner, renders run on the interactive pool over
// copies of the rows and options; only the latest fetch and the latest render
// change the model, and nothing arrives once it is gone.
class ReportModel : public QObject {
  Q_OBJECT

 public:
  // What a save dialog is asked for: the suggested file name and the one extension it offers.
  struct SaveRequest {
    QString suggestedName;
    QString extension;
  };
  // The chosen path, or nothing when the user cancelled.
  using SaveChooser = std::function<std::optional<QString>(const SaveRequest&)>;

  struct Services {
    LedgerModel::Runner runner;
    // Unix milliseconds.
    std::function<std::int64_t()> clock;
    // Where each client's choices are remembered.
    std::unique_ptr<QSettings> settings;
    // The user's preferred languages, most wanted first, as "de-CH".
    std::vector<std::string> languages;
    SaveChooser chooseDestination;
  };

  // The command runner of Ledger::run, the system clock, the application's
  // settings ("velmorrow", "Quillfen"), the system's languages and the save dialog.
  static Services standardServices();

  explicit ReportModel(Services services, QObject* parent = nullptr);
  ~ReportModel() override;

  // Published values.
  const std::vector<std::string>& clients() const { return clients_; }
  // Empty for no client.
  const std::string& client() const { return client_; }
  // Empty means all of the client's projects.
  const std::set<std::string>& projects() const { return projects_; }
  const ReportOptions& options() const { return options_; }
  const std::shared_ptr<const ReportData>& data() const { return data_; }
  const std::shared_ptr<const ReportRendering>& rendering() const { return rendering_; }
  const std::shared_ptr<ReportPreview>& preview() const { return preview_; }
  bool loading() const { return loading_; }
  bool updating() const { return updating_; }
  // A PDF export waits for its document's bytes, which are made on the pool.
  bool exportingPdf() const { return exportingPdf_; }
  const std::optional<std::string>& loadError() const { return loadError_; }
  const std::optional<std::string>& rangeError() const { return rangeError_; }
  // Where the report's choices are remembered, and the option groups' open flags beside them.
  QSettings& settings() const { return *services_.settings; }

  // Every assignment is remembered for the client; a new period fetches at
  // once, any other change renders after a pause that each change restarts.
  void setOptions(ReportOptions options);

  // Learns the clients and projects of the ledger, keeps or chooses the
  // client, and fetches when the client is new or the revision changed.
  void configure(const Snapshot& snapshot, long long revision);
  // Fetches the selected client's rows for the chosen period and projects.
  void fetch();
  // Another, non-empty client, with its remembered choices.
  void select(const std::string& client);

  // The selected client's projects in display order.
  std::vector<std::string> projectNames() const;
  bool includes(const std::string& project) const;
  void toggle(const std::string& project);
  void selectAllProjects();
  void toggle(ReportOptionalColumn column);

  void choose(ReportRangeChoice range);
  // The first and last day of the chosen period, both inclusive.
  std::pair<std::string, std::string> customDays() const;
  bool isCustomRange() const { return options_.range.kind == ReportRange::Kind::custom; }
  // A custom period; a side not given stays as it shows now.
  void setCustom(const std::optional<std::string>& start, const std::optional<std::string>& end);

  // Derived values.
  bool hasContent() const;
  bool canExport() const;
  QString subtitle() const;
  std::optional<QString> hoursText() const;
  std::optional<QString> amountText() const;
  int pageCount() const;
  std::vector<QString> warningTexts() const;

  // The exports build afresh from the rows and the current options, ask for
  // a destination and write it in one step; the outcome goes to the ledger's
  // notice or error. Nothing happens while canExport is false. The PDF's
  // document is made on the pool while the save dialog is open (the preview's
  // stands for it when it reads the same), and is written once both are in;
  // a second PDF export waits until the first is written or cancelled.
  void exportPDF(LedgerModel& ledger);
  void exportCSV(bool raw, LedgerModel& ledger);

 signals:
  void clientsChanged();
  void clientChanged();
  void projectsChanged();
  void optionsChanged();
  void dataChanged();
  void renderingChanged();
  void previewChanged();
  void loadingChanged();
  void updatingChanged();
  void exportingPdfChanged();
  void loadErrorChanged();
  void rangeErrorChanged();

 private:
  // A PDF export between Ctrl+E and its file: its bytes and its destination, each once known.
  struct PdfExport {
    LedgerModel* ledger;
    std::optional<QByteArray> bytes;
    std::optional<QString> path;
  };

  struct PendingRender {
    std::shared_ptr<const ReportData> data;
    ReportOptions options;
    int generation = 0;
  };

  void clear();
  void apply(const std::string& client);
  void setProjects(std::set<std::string> projects);
  void afterOptionsChange(const ReportOptions& previous);
  void scheduleRender(bool delay);
  void startRender(PendingRender pending);
  // Renders on the interactive pool and hands the rendering to `done` on the GUI thread, unless the model is gone.
  void render(std::shared_ptr<const ReportData> data, ReportOptions options, std::int64_t generatedAt,
              std::function<void(ReportRendering)> done);
  void finishRender(int generation, ReportRendering rendering);
  void finishFetch(int generation, const Ledger::Outcome& outcome);
  // The decoded rows, or the failure's text.
  using Fetched = std::variant<std::shared_ptr<const ReportData>, std::string>;
  void showFetched(int generation, Fetched fetched);

  void setClients(std::vector<std::string> clients);
  void setClient(std::string client);
  void publishProjects(std::set<std::string> projects);
  void setLoading(bool loading);
  void setUpdating(bool updating);
  void setExportingPdf(bool exporting);
  // Writes the PDF once its bytes and its destination are both in.
  void finishPdfExport();
  void setLoadError(std::optional<std::string> error);
  void setRangeError(std::optional<std::string> error);

  // The suggested name of an export.
  QString fileName(const char* extension, const char* suffix) const;
  // Asks for a destination; nothing when the user cancelled.
  std::optional<QString> destination(const char* extension, const char* suffix);
  // Writes the bytes there atomically, and says how it went.
  static void write(const QString& path, const QByteArray& bytes, const char* notice, LedgerModel& ledger);

  Services services_;
  QTimer* renderDelay_;
  std::optional<PendingRender> waiting_;

  std::vector<std::string> clients_;
  std::string client_;
  std::set<std::string> projects_;
  ReportOptions options_;
  std::shared_ptr<const ReportData> data_;
  std::shared_ptr<const ReportRendering> rendering_;
  std::shared_ptr<ReportPreview> preview_;
  bool loading_ = false;
  bool updating_ = false;
  bool exportingPdf_ = false;
  std::shared_ptr<PdfExport> pdfExport_;
  std::optional<std::string> loadError_;
  std::optional<std::string> rangeError_;

  std::string timezone_ = "UTC";
  std::map<std::string, std::vector<std::string>> projectsByClient_;
  std::set<std::string> billableClients_;
  std::optional<long long> lastRevision_;
  bool restoring_ = false;
  int fetchGeneration_ = 0;
  int renderGeneration_ = 0;
};

}  // namespace pendrel
