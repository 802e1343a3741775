// The network update: when the shared database announces a newer program
// version, the files of the network folder are handed to the update program
// beside this one, or the network installation is started; the program ends.
#pragma once

#include <QString>
#include <QStringList>

namespace kv {

// The update program beside this one that copies the listed files.
inline constexpr const char *NetworkUpdaterName = "UpdApp";

// Where the files of a network update wait, checked, for the update program:
// this folder of the program folder (the update program takes nothing else).
inline constexpr const char *NetworkStagingFolder = "Updates/Network/";

// The copy list for the update program, one "source, destination" line per
// file: the program's own file first, then every other file of the folder.
QStringList NetworkUpdateList(const QString &networkFolder, const QString &programFolder, const QString &programFile);

// The network update (majorUpdate: the major or minor version is newer, which
// needs the installation rather than a copy).
void UpdateApplication(bool majorUpdate);

// Makes UpdateApplication the program's network update.
void InstallNetworkUpdate();

}  // namespace kv
