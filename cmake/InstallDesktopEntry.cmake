# Installs the desktop entry with the installed program's full path; run by `cmake --install`, which sets
# CMAKE_INSTALL_PREFIX. The path is quoted, as the entry's format asks of paths with spaces. Each prefix has a copy of
# its own, so that installs into several prefixes at once do not mix them up.
string(SHA1 prefix_key "${CMAKE_INSTALL_PREFIX}")
set(staged "${PARLOBOX_STAGING}/${prefix_key}/parlobox.desktop")
file(READ "${PARLOBOX_DESKTOP_ENTRY}" entry)
string(REPLACE "Exec=parlobox" "Exec=\"${CMAKE_INSTALL_PREFIX}/bin/parlobox\"" entry "${entry}")
file(WRITE "${staged}" "${entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES "${staged}")
