/*
 * Builds zip archives in a memory buffer with libarchive, and makes Ed25519 keys and signatures
 * with OpenSSL. The two halves share no state. A key pair is kept only as raw bytes: the
 * constructor generates it and frees the OpenSSL object, and each signing builds a new object from
 * the private bytes.
 */
#include "support/PackageSupport.h"

#include <QFile>
#include <archive.h>
#include <archive_entry.h>
#include <memory>
#include <openssl/evp.h>
#include <stdexcept>
#include <vector>

namespace kv::test {

QByteArray ZipArchive(const QList<ArchiveEntry> &entries)
{
    // The buffer is 4 MiB and does not grow, so the entries and the zip's own records must fit in
    // it together.
    std::vector<char> buffer(1 << 22);
    size_t used = 0;
    archive *zip = archive_write_new();
    archive_write_set_format_zip(zip);
    if (archive_write_open_memory(zip, buffer.data(), buffer.size(), &used) != ARCHIVE_OK)
        throw std::runtime_error("cannot open the archive in memory");
    for (const ArchiveEntry &e : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, QFile::encodeName(e.name).constData());
        archive_entry_set_perm(entry, mode_t(e.mode));
        // A link's target is part of the entry itself, so only regular files need a size here and
        // a data write after the header.
        if (e.link) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.data.constData());
        } else {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_size(entry, e.data.size());
        }
        archive_write_header(zip, entry);
        if (!e.link)
            archive_write_data(zip, e.data.constData(), size_t(e.data.size()));
        archive_entry_free(entry);
    }
    // Closing writes the zip's central directory, and only then does `used` hold the full length
    // that is copied out below.
    archive_write_close(zip);
    archive_write_free(zip);
    return QByteArray(buffer.data(), qsizetype(used));
}

SigningKey::SigningKey()
{
    EVP_PKEY *key = nullptr;
    EVP_PKEY_CTX *context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    if (!context || EVP_PKEY_keygen_init(context) != 1 || EVP_PKEY_keygen(context, &key) != 1)
        throw std::runtime_error("cannot make a key");
    EVP_PKEY_CTX_free(context);
    // On input `size` tells OpenSSL the room in the buffer, on output the bytes written; a raw
    // Ed25519 key has 32, so the value also fits the second call.
    size_t size = 32;
    m_private.resize(32);
    m_public.resize(32);
    EVP_PKEY_get_raw_private_key(key, reinterpret_cast<unsigned char *>(m_private.data()), &size);
    EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char *>(m_public.data()), &size);
    EVP_PKEY_free(key);
}

QByteArray SigningKey::sign(const QByteArray &data) const
{
    EVP_PKEY *key = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                                 reinterpret_cast<const unsigned char *>(m_private.constData()), 32);
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    QByteArray signature(64, '\0');
    size_t size = 64;
    // Ed25519 does its own hashing, so no digest is named and the whole message goes through in
    // one call.
    const bool signedIt = key && context && EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key) == 1
                          && EVP_DigestSign(context, reinterpret_cast<unsigned char *>(signature.data()), &size,
                                            reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()))
                                 == 1;
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    if (!signedIt)
        throw std::runtime_error("cannot sign");
    return signature;
}

}  // namespace kv::test
