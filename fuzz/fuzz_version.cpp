// version.txt from the update site: any bytes are read into their fields (as
// many as the tabs plus one, joined again they are the line); a first field
// taken for a version text is one the program could have written, and the
// comparison of two version texts orders them as their numbers do when they
// have the same length, and never calls a version newer than itself.
#include "FuzzSupport.h"

#include "core/NumberFormat.h"
#include "core/UpdateDescription.h"

#include <array>

using namespace kv;
using namespace kv::fuzz;

namespace {

// major, minor and revision of a version text
std::array<int, 3> numbersOf(const QString &version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    return {parts[0].toInt(), parts[1].toInt(), parts[2].toInt()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray raw = bytes(data, size);
    const UpdateDescription d = ReadUpdateDescription(raw);
    QString line = QString::fromUtf8(raw);
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    check(d.fields.size() == line.count(QLatin1Char('\t')) + 1, "the fields are not the tabs plus one", line);
    check(d.fields.join(QLatin1Char('\t')) == line, "the fields do not make the line", line);
    check(!d.fields.last().endsWith(QLatin1Char('\n')) && !d.fields.last().endsWith(QLatin1Char('\r')), "a line end in the last field", line);

    const QString current = d.fields.value(1).trimmed();
    check(!IsNewerVersion(d.newest, d.newest), "a version newer than itself", d.newest);
    check(!(IsNewerVersion(d.newest, current) && IsNewerVersion(current, d.newest)), "two versions each newer than the other",
          d.newest + QLatin1Char(' ') + current);
    if (!d.understood)
        return 0;

    // A version text the program could have written: it writes itself back.
    const auto n = numbersOf(d.newest);
    check(VersionText(n[0], n[1], n[2]) == d.newest || d.newest.startsWith(QLatin1Char('0')),
          "a version text the program would write otherwise", d.newest);
    if (IsVersionText(current) && current.size() == d.newest.size()) {
        const auto m = numbersOf(current);
        check(IsNewerVersion(d.newest, current) == (n > m), "the text comparison disagrees with the version numbers",
              d.newest + QLatin1Char(' ') + current);
    }
    return 0;
}
