# Writes the build settings into a C++ header. The texts are settings, so any
# character may be in them: each one is written as an escaped C string literal.

# OUT_VAR receives TEXT as the inside of a C string literal.
function(kelvane_c_string OUT_VAR TEXT)
  string(REPLACE "\\" "\\\\" escaped "${TEXT}")
  string(REPLACE "\"" "\\\"" escaped "${escaped}")
  string(REPLACE "\n" "\\n" escaped "${escaped}")
  string(REPLACE "\r" "\\r" escaped "${escaped}")
  string(REPLACE "\t" "\\t" escaped "${escaped}")
  # "??" could start a trigraph in older dialects; keep the two apart.
  string(REPLACE "??" "?\\?" escaped "${escaped}")
  set(${OUT_VAR} "${escaped}" PARENT_SCOPE)
endfunction()

# Configures TEMPLATE into OUTPUT with the KELVANE_* text settings escaped.
function(kelvane_configure_build_settings TEMPLATE OUTPUT)
  foreach(name KELVANE_COMPANY_TEXT KELVANE_COPYRIGHT KELVANE_MAKER_WEBSITE KELVANE_MAKER_NAME
               KELVANE_PDF_VIEWER_WEBSITE KELVANE_DB_PASSWORD KELVANE_UPDATE_PUBLIC_KEY)
    kelvane_c_string(${name}_C "${${name}}")
  endforeach()
  configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
endfunction()
