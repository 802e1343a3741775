// Update packages for tests: archives written with the archive library and
// Ed25519 keys that sign them.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kv::test {

struct ArchiveEntry
{
    QString name;
    QByteArray data;      // a file's content, or a link's target
    int mode = 0644;      // permission bits
    bool link = false;    // a symbolic link to `data`
};

// A zip archive of the entries, in memory.
QByteArray ZipArchive(const QList<ArchiveEntry> &entries);

// A new Ed25519 key pair.
class SigningKey
{
public:
    SigningKey();
    QByteArray publicKey() const { return m_public; }  // 32 raw bytes
    QByteArray sign(const QByteArray &data) const;   // 64 bytes

private:
    QByteArray m_private;
    QByteArray m_public;
};

}  // namespace kv::test
