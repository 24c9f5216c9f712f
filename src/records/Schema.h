// The schema of the records file as forward migration steps: step k brings a
// file of version k - 1 to version k. A new version adds a step at the end;
// a step once released never changes.
#pragma once

#include "records/Database.h"

#include <span>

namespace records {

std::span<const TMigrationStep> SchemaSteps();

} // namespace records
