// DiaryPageModel: the Diary page's state, its reloads off the GUI thread and the filters that trigger them.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/core/activity_records.h"
#include "app/ui/diary/core/diary_page_load.h"
#include "app/ui/diary/core/diary_retro_list.h"
#include "core/diary/diary_timeline.h"

namespace pendrel {

enum class DiaryScale { days, months, quarters, years };

// It outlives the page, which the window makes again for each snapshot, so
// the filters, the span and the copied standup stay. Loads run on the interactive pool, each on its own connection; only the
// latest load started lands, and its steps land in order, so a load that
// failed midway keeps the values of the steps it did not reach. Presence
// reads land only when no newer one started.
class DiaryPageModel : public QObject {
  Q_OBJECT

 public:
  struct Inputs {
    std::string database;
    // The zone the diary falls back to before its clock is loaded.
    std::string timezone;
    std::vector<Project> projects;
    // The snapshot's client names, in its order: what the client filter offers.
    std::vector<std::string> clients;
    // Unix milliseconds now; the tests fix it.
    std::function<std::int64_t()> now;
    // Where the bundled command-line tool would be; a request looks there each time.
    std::string cli{};
  };

  explicit DiaryPageModel(Inputs inputs, QObject* parent = nullptr);

  const Inputs& inputs() const { return inputs_; }
  int span() const { return span_; }
  const std::vector<DiaryEntry>& entries() const { return entries_; }
  const std::optional<std::string>& oldest() const { return oldest_; }
  const std::optional<std::string>& currentDay() const { return currentDay_; }
  const std::optional<DiaryClock>& clock() const { return clock_; }
  const std::optional<std::string>& client() const { return client_; }
  const std::optional<std::string>& project() const { return project_; }
  const std::optional<std::string>& copied() const { return copied_; }
  const std::optional<std::string>& error() const { return error_; }
  DiaryScale scale() const { return scale_; }
  const AgentPresence::Status& presence() const { return presence_; }
  // The scale's retrospectives for the filters, each's statistics under its
  // id, and every project's work dates: as last loaded at a period scale.
  const std::vector<DiaryRetro>& retros() const { return retros_; }
  const std::map<std::string, JSON>& retroStats() const { return retroStats_; }
  const DiaryRetroList::EntryDays& entryDays() const { return entryDays_; }
  // What the last retrospective request came to.
  const std::optional<std::string>& notice() const { return notice_; }
  // Whether a load is under way.
  bool loading() const { return pending_ > 0; }
  // Whether a retrospective request is under way.
  bool asking() const { return asking_ > 0; }

  // The loaded clock's zone, else the snapshot's, else the system's.
  TimeZone zone() const;
  // The entries under the filters, newest first; kept until the entries or filters change.
  const std::vector<DiaryEntry>& shown() const;
  // The timeline's rows over the shown days; none before a current day is known. Made once until the shown
  // entries, the current day or the span change, and shared, so that a page made again for a new snapshot,
  // or a reload that read the same entries, copies none of them.
  const std::shared_ptr<const std::vector<DiaryTimeline::Row>>& sharedRows() const;
  const std::vector<DiaryTimeline::Row>& rows() const { return *sharedRows(); }
  // Whether entries lie before the shown days.
  bool hasEarlierDays() const;
  // The period kind of the scale; none for days.
  std::optional<DiaryPeriod::Kind> kind() const;
  // The rows of the retrospective list at a period scale.
  std::vector<DiaryRetroList::Row> retroRows() const;
  DiaryRetroList::Filters filters() const { return {client_, project_, inputs_.projects}; }
  std::int64_t now() const { return inputs_.now(); }

  void reload();
  void loadPresence();
  void showEarlierDays();
  void setScale(DiaryScale scale);
  // A client change keeps the project only when the client still offers it.
  void setClient(const std::optional<std::string>& client);
  void setProject(const std::optional<std::string>& project);
  // The set-up sheet saved the project: filter to it and its client.
  void didChange(const std::string& project);
  // A newer snapshot's projects and clients: a project filter they no longer name goes.
  void setSnapshot(std::vector<Project> projects, std::vector<std::string> clients);
  void setCopied(const std::string& key);
  // Asks for the retrospective of the project (none: all projects combined)
  // on the interactive pool; the outcome lands in the notice. The page does
  // not reload: the run's own change notifications do that.
  void requestRetro(const DiaryPeriod& period, const std::optional<std::string>& project);

 signals:
  void changed();

 private:
  void apply(DiaryPageLoad::Loaded loaded);
  std::vector<DiaryTimeline::Row> makeRows() const;
  // The entries or the filters changed.
  void forgetShown();

  Inputs inputs_;
  int span_ = 14;
  std::vector<DiaryEntry> entries_;
  // The shown entries, once asked for since the entries or filters changed.
  mutable std::optional<std::vector<DiaryEntry>> shown_;
  // The rows, once asked for since the shown entries, the current day or the span changed.
  mutable std::shared_ptr<const std::vector<DiaryTimeline::Row>> rows_;
  std::optional<std::string> oldest_;
  std::optional<std::string> currentDay_;
  std::optional<DiaryClock> clock_;
  std::optional<std::string> client_;
  std::optional<std::string> project_;
  std::optional<std::string> copied_;
  std::optional<std::string> error_;
  DiaryScale scale_ = DiaryScale::days;
  AgentPresence::Status presence_;
  std::vector<DiaryRetro> retros_;
  std::map<std::string, JSON> retroStats_;
  DiaryRetroList::EntryDays entryDays_;
  std::optional<std::string> notice_;
  unsigned requests_ = 0;
  int asking_ = 0;
  unsigned loads_ = 0;
  unsigned presenceReads_ = 0;
  int pending_ = 0;
};

}  // namespace pendrel
