# Placeholder: writes an empty translation unit until the font embedding lands.
file(WRITE "${OUT}" "// generated\n")
