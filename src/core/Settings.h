// The settings record: one row of INI (scrambled text, read by position) or
// INIFile (typed columns, read by name), loaded at start-up and saved by groups.
#pragma once

#include <QString>

namespace kv {

// The column names of the settings row by position, and their type codes.
void LoadINIFileArrays();

// Reads the settings row through ControlDatabase into the program-wide settings:
// INI when that table exists, else INIFile. Null columns keep their values; a
// column missing after LastDate is skipped.
void ReadSettingsRecord();

// DatabaseVersion from Version, and the maker's defaults for an empty WebSite2.
void ApplySettingsDefaults();

// Writes one group of columns to the settings row: 1 ProviderIndex and
// dbConnect, 2 Opt<item>, 4 Interval and LastDate. Returns 0.
int rtnSaveINIData(int group, int item);

// Stores the connection in use as the saved connection and records where it is.
void SaveINIValues();

// The database labels of the main menu: what kind of database is in use, and where.
void ShowDatabaseLabels(const QString &kind, const QString &location);

// Writes ADIR, DDIR and NDIR under AppName/Section when they changed.
void WriteRegistryKeys(const QString &appName, const QString &section);

}  // namespace kv
