// Where the program's files live. The program's folder holds the files it only
// reads (the shipped catalogue, help book, pictures, licence). The files it
// writes stay beside them while this user may write there (the build folder, a
// portable copy); otherwise (an installed program) they live in the user's data
// folder, with the user's own copy of the catalogue.
#pragma once

#include <QString>

namespace kv {

enum class ProgramFile {
    ShippedCatalogue,  // the catalogue beside the program (Kelvane.cfg, else Kelvane.mdb)
    Catalogue,         // the catalogue the program opens and writes its settings row to
    RunLog,            // Kelvane.log
    ErrorLogCopy,      // KelvaneError.log
    Updates,           // the Updates/ folder ("/"-terminated)
    DefaultPdf,        // Kelvane.pdf
};

// The one answer to "where does this file live", for the running program.
QString ProgramFilePath(ProgramFile file);

// The same answer for a program named `programName` in `programFolder`, whose
// written files go to `writtenFolder` ("/"-terminated).
QString ProgramFilePath(ProgramFile file, const QString &programFolder, const QString &programName, const QString &writtenFolder);

// The folder the running program writes its files to ("/"-terminated): the
// program's folder when this user may write there, else the user's data folder.
QString WrittenFilesFolder();

// True when the files the program writes live apart from the program.
bool UsesUserDataFolder();

// Makes sure the catalogue the program opens is there and current: when it lives
// in the user's data folder, the first start copies the shipped catalogue there,
// and a later start after a newer shipped catalogue refreshes the copy from it
// (keeping the user's settings row and the rows the user added). What happened
// is written to the log. A failed first copy is thrown; a failed refresh is
// logged, and the copy serves as it is.
void PrepareCatalogue();

// The same for the shipped catalogue `shipped` and the user's copy `copy`.
void PrepareCatalogue(const QString &shipped, const QString &copy);

}  // namespace kv
