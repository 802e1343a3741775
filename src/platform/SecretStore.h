// Passwords this program keeps for its user.
//
// A password goes to the desktop's secret store (the Secret Service over the
// session bus). Where none runs, it goes to a file beside the user's settings
// that only the user can read and write. Either way nothing else of the program
// (its settings, its catalogue) ever holds it.
#pragma once

#include <QString>

#include <optional>

namespace kv {

// Keeps `secret` under `name`, replacing what was kept there. False when it
// could not be kept anywhere; `why` then says why.
bool StoreSecret(const QString &name, const QString &secret, QString *why = nullptr);

// The secret kept under `name`; none when nothing is kept there.
std::optional<QString> ReadSecret(const QString &name);

// Forgets the secret kept under `name`, wherever it is kept.
void ForgetSecret(const QString &name);

// The file that holds the secrets when no secret store runs: "secrets" in the
// folder of the user's settings store.
QString SecretsFile();

}  // namespace kv
