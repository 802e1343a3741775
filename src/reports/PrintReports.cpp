#include "reports/PrintReports.h"

namespace kv {

void PrintReports(short reportNumber, const QString &reportName)
{
    Q_UNUSED(reportNumber);
    Q_UNUSED(reportName);
}

}  // namespace kv
