// The lifecycle object: the order in which the shared recorder and model come to be.
#include "app/program/pendrel_lifecycle.h"

namespace pendrel {

PendrelLifecycle::PendrelLifecycle(QObject* parent) : QObject(parent) {}

}  // namespace pendrel
