// The company logo picture beside the program.
#pragma once

#include <QString>

namespace kv {

// The file CompanyLogo.GIF/.BMP/.JPG/.PNG/.SVG in the program folder (the first
// found, in that order), or empty text when there is none.
QString CompanyLogoFile();

}  // namespace kv
