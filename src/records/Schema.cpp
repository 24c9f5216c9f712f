#include "records/Schema.h"

namespace records {

namespace {

// Pupils, unique by name within a class ("" when none is named); the sheets
// made for them with the request as JSON; the problems of each sheet as
// printed; each marking of a sheet (the newest is the current one, the
// earlier ones its history) with its tally and a result per problem
// (0 right, 1 wrong, 2 blank).
constexpr const char* SchemaOne[] = {
    "CREATE TABLE pupils (id INTEGER PRIMARY KEY, name TEXT NOT NULL, "
    "class TEXT NOT NULL DEFAULT '', UNIQUE (name, class))",
    "CREATE TABLE sheets (id INTEGER PRIMARY KEY, code TEXT NOT NULL UNIQUE, "
    "pupil INTEGER NOT NULL REFERENCES pupils (id) ON DELETE CASCADE, made TEXT NOT NULL, "
    "kind INTEGER NOT NULL, count INTEGER NOT NULL, settings TEXT NOT NULL, "
    "program TEXT NOT NULL)",
    "CREATE INDEX sheets_of_pupil ON sheets (pupil, made)",
    "CREATE TABLE items (sheet INTEGER NOT NULL REFERENCES sheets (id) ON DELETE CASCADE, "
    "number INTEGER NOT NULL, problem TEXT NOT NULL, answer TEXT NOT NULL, "
    "fact TEXT NOT NULL, kind INTEGER NOT NULL, PRIMARY KEY (sheet, number)) WITHOUT ROWID",
    "CREATE TABLE markings (id INTEGER PRIMARY KEY, "
    "sheet INTEGER NOT NULL REFERENCES sheets (id) ON DELETE CASCADE, marked TEXT NOT NULL, "
    "right INTEGER NOT NULL, wrong INTEGER NOT NULL, blank INTEGER NOT NULL)",
    "CREATE INDEX markings_of_sheet ON markings (sheet, id)",
    "CREATE TABLE marks (marking INTEGER NOT NULL REFERENCES markings (id) ON DELETE CASCADE, "
    "number INTEGER NOT NULL, result INTEGER NOT NULL CHECK (result IN (0, 1, 2)), "
    "PRIMARY KEY (marking, number)) WITHOUT ROWID",
};

// Items asked again from the mistakes book say so; the book reads a pupil's
// marks sheet by sheet.
constexpr const char* SchemaTwo[] = {
    "ALTER TABLE items ADD COLUMN review INTEGER NOT NULL DEFAULT 0",
};

constexpr TMigrationStep Steps[] = {
    {1, SchemaOne},
    {2, SchemaTwo},
};

} // namespace

std::span<const TMigrationStep> SchemaSteps() {
    return Steps;
}

} // namespace records
