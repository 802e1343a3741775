// Report layouts: any bytes as a layout file. The reader either refuses them
// with an error that names the layout, or gives a layout whose sizes are
// finite and not negative, on a page with room, that runs into pages (without
// data) in a bounded count.
#include "FuzzSupport.h"

#include "platform/AppError.h"
#include "reports/Report.h"
#include "reports/ReportLayout.h"

#include <QGuiApplication>

using namespace kv;
using namespace kv::fuzz;

namespace {

bool size(double value)
{
    return std::isfinite(value) && value >= 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t length)
{
    // Fonts need a GUI application; no screen is needed.
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static const bool platform = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(argc, argv);
    (void)platform;
    const QByteArray json = bytes(data, length);
    ReportLayout layout;
    try {
        layout = ReadReportLayout(json, QStringLiteral("rptFuzz"));
    } catch (const AppError &e) {
        check(e.description().contains(QLatin1String("rptFuzz")), "a layout error that does not name the layout", e.description());
        return 0;
    }
    check(size(layout.pageWidth) && layout.pageWidth > 0 && size(layout.pageHeight) && layout.pageHeight > 0,
          "a layout with a page of no size", QString::fromUtf8(json));
    check(layout.columns >= 1 && layout.columns <= 3 && size(layout.columnWidth), "a layout with wrong detail columns",
          QString::fromUtf8(json));
    for (double height : layout.sectionHeights)
        check(size(height), "a layout with a section height that is no size", QString::fromUtf8(json));
    for (const ReportControl &c : layout.controls) {
        // A line runs from its place by its width and height, which may be negative.
        const bool line = c.kind == ControlKind::Line;
        check(std::isfinite(c.geometry.x()) && std::isfinite(c.geometry.y()) && (line || size(c.geometry.width()))
                  && (line || size(c.geometry.height())) && std::isfinite(c.geometry.width()) && std::isfinite(c.geometry.height())
                  && size(c.lineWidth),
              "a layout with a control of no place or size", QString::fromUtf8(json));
        check(!c.name.isEmpty(), "a control without a name", QString::fromUtf8(json));
    }

    Report report(layout);
    report.run();
    check(report.pageCount() >= 1 && report.pageCount() <= 2, "a run without data on other than one or two pages",
          QString::number(report.pageCount()));
    return 0;
}
