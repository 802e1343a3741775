// This user's cache of derived catalogue keys.
//
// Deriving a catalogue's key from its password takes tens of milliseconds of
// CPU, at every start of every process. The cache keeps each key this user has
// derived on this machine in one owner-only file, so the next process opens the
// catalogue at once. An entry is found by an HMAC of the password over the
// file's salt and holds the key masked with another HMAC of the password: the
// cache alone gives nothing, and only the password (which derives the key
// anyway) makes an entry usable. Another password or a re-keyed file (a new
// salt) finds no entry and derives anew.
#pragma once

#include <QByteArray>
#include <QString>

namespace kv {

// The cache file: "Kelvane/catalogue-keys" in the user's cache folder.
QString KeyCachePath();

// The key cached for this password, salt and iteration count; empty when there
// is none, or the file is not this user's alone.
QByteArray CachedKey(const QByteArray &password, const QByteArray &salt, int iterations);

// Keeps the key for this password, salt and iteration count, replacing an
// entry of the same three. A cache that cannot be written is left as it is:
// the next process derives the key again.
void RememberKey(const QByteArray &password, const QByteArray &salt, int iterations, const QByteArray &key);

}  // namespace kv
