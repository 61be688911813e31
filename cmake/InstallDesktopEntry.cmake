# Installs the desktop entry with the installed program's full path; run by `cmake --install`, which sets
# CMAKE_INSTALL_PREFIX. The path is quoted, as the entry's format asks of paths with spaces. Each prefix has a copy of
# its own, so that installs into several prefixes at once do not mix them up.
string(SHA1 prefix_key "${CMAKE_INSTALL_PREFIX}")
set(staged "${PARLOBOX_STAGING}/${prefix_key}/parlobox.desktop")
file(READ "${PARLOBOX_DESKTOP_ENTRY}" entry)
# Inside quotes a backslash, quote, backquote and dollar take a backslash, which the entry's own escaping doubles
# again, and a percent sign is doubled.
set(program "${CMAKE_INSTALL_PREFIX}/bin/parlobox")
string(REPLACE [[\]] [[\\\\]] program "${program}")
foreach(special [["]] [[`]] [[$]])
    string(REPLACE "${special}" "\\\\${special}" program "${program}")
endforeach()
string(REPLACE "%" "%%" program "${program}")
string(REPLACE "Exec=parlobox" "Exec=\"${program}\"" entry "${entry}")
file(WRITE "${staged}" "${entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES "${staged}")
