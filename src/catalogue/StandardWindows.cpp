#include "catalogue/StandardWindows.h"

#include "forms/FieldHelpers.h"

namespace kv {

// Until the windows exist they answer that they are not available.
void ShowStandardResistors(QWidget *, const QString &) { rtnMenuUnavailable(); }
void OpenStandardResistorsForEntry() { rtnMenuUnavailable(); }
void ShowStandardCapacitors(QWidget *, const QString &) { rtnMenuUnavailable(); }

}  // namespace kv
