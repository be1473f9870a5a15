// One pricing command inside the model's busy action.
#include "app/ui/settings/pricing_save.h"

#include <memory>

#include "app/model/ledger_model.h"

namespace pendrel::PricingSave {

void run(LedgerModel& model, PricingCommand command, std::function<void()> succeeded) {
  auto shared = std::make_shared<const PricingCommand>(std::move(command));
  model.perform(shared->busy, [&model, shared, succeeded = std::move(succeeded)](LedgerModel::Done done) {
    model.run(shared->arguments, [&model, shared, succeeded, done](const Ledger::Outcome& outcome) {
      if (outcome.error) {
        done(outcome.error);
        return;
      }
      model.update([&model, shared, succeeded, done](std::exception_ptr error) {
        if (!error) {
          if (succeeded) succeeded();
          model.setNotice(shared->notice);
        }
        done(error);
      });
    });
  });
}

}  // namespace pendrel::PricingSave
