// The archive side of UnpackArchive, a module of its own: the program loads it
// (and the archive library with it) only when it unpacks something.
#include <QDir>
#include <QFile>
#include <QString>
#include <archive.h>
#include <archive_entry.h>
#include <memory>

namespace {

using ArchivePointer = std::unique_ptr<archive, int (*)(archive *)>;

// Whether an entry's name stays inside the folder it is unpacked into.
bool staysInside(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return !parts.isEmpty() && !parts.contains(QStringLiteral(".."));
}

QString libraryError(archive *a)
{
    const char *text = archive_error_string(a);
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown archive error");
}

// Copies the data of the current entry from `in` to `out`, counting it against
// what may still be unpacked (`room`).
QString copyData(archive *in, archive *out, qint64 &room)
{
    for (;;) {
        const void *block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int status = archive_read_data_block(in, &block, &size, &offset);
        if (status == ARCHIVE_EOF)
            return {};
        if (status != ARCHIVE_OK)
            return libraryError(in);
        room -= qint64(size);
        if (room < 0)
            return QStringLiteral("it unpacks to more data than an archive may hold");
        if (archive_write_data_block(out, block, size, offset) != ARCHIVE_OK)
            return libraryError(out);
    }
}

QString unpack(const QByteArray &bytes, const QString &folder, qint64 mostBytes, int mostEntries)
{
    ArchivePointer in(archive_read_new(), &archive_read_free);
    ArchivePointer out(archive_write_disk_new(), &archive_write_free);
    if (!in || !out)
        return QStringLiteral("out of memory");
    archive_read_support_format_all(in.get());
    archive_read_support_filter_all(in.get());
    // Permission bits are kept (an updater stays executable); owners and set-id
    // bits are not. Entry names are checked here and then made absolute under
    // the folder, so the library guards only against links on the way.
    archive_write_disk_set_options(out.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    if (archive_read_open_memory(in.get(), bytes.constData(), size_t(bytes.size())) != ARCHIVE_OK)
        return libraryError(in.get());
    qint64 room = mostBytes;
    const QString base = QDir(folder).absolutePath() + QLatin1Char('/');
    int entries = 0;
    for (;;) {
        archive_entry *entry = nullptr;
        const int status = archive_read_next_header(in.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK)
            return libraryError(in.get());
        if (entries >= mostEntries)
            return QStringLiteral("it holds more than the %1 entries an archive may hold").arg(mostEntries);
        const QString name = QString::fromUtf8(archive_entry_pathname_utf8(entry) ? archive_entry_pathname_utf8(entry)
                                                                                 : archive_entry_pathname(entry));
        const mode_t type = archive_entry_filetype(entry);
        if ((type != AE_IFREG && type != AE_IFDIR) || archive_entry_hardlink(entry))
            return QStringLiteral("entry '%1' is not a plain file or folder").arg(name);
        if (!staysInside(name))
            return QStringLiteral("entry '%1' would be unpacked outside the folder").arg(name);
        archive_entry_set_pathname(entry, QFile::encodeName(base + name).constData());
        // Archives written without permissions give plain readable files.
        const mode_t perm = archive_entry_perm(entry) & 0755;
        archive_entry_set_perm(entry, perm != 0 ? perm : (type == AE_IFDIR ? 0755 : 0644));
        if (archive_write_header(out.get(), entry) != ARCHIVE_OK)
            return libraryError(out.get());
        if (type == AE_IFREG) {
            const QString why = copyData(in.get(), out.get(), room);
            if (!why.isEmpty())
                return why;
        }
        if (archive_write_finish_entry(out.get()) != ARCHIVE_OK)
            return libraryError(out.get());
        ++entries;
    }
    if (entries == 0)
        return QStringLiteral("the archive is empty");
    if (archive_write_close(out.get()) != ARCHIVE_OK)
        return libraryError(out.get());
    return {};
}

}  // namespace

extern "C" Q_DECL_EXPORT void kelvaneUnpackArchive(const QByteArray &archive, const QString &folder, qint64 mostBytes, int mostEntries,
                                                    QString &why)
{
    why = unpack(archive, folder, mostBytes, mostEntries);
}
