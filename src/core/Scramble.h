// The substitution cipher of the scrambled settings table.
#pragma once

#include <QString>

namespace kv {

// Direction 0 encodes, 1 decodes, anything else returns the text unchanged.
// Tables 0, 1 and 3 exist; any other table number leaves every character as it is.
// Only the codes 35 ("#") to 126 ("~") are substituted.
QString Scramble(const QString &text, int direction, int table);

}  // namespace kv
