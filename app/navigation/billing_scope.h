// What a billing-terms editor edits: a client's terms or a project's.
#pragma once

namespace pendrel::BillingEditor {

enum class Scope { client, project };

}  // namespace pendrel::BillingEditor
