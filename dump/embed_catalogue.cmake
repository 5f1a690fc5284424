# Writes catalogue_out, a C++ fragment holding each docs/errors/CODE.md of
# catalogue_entries as bytes, for dump/catalogue.cpp; included by dump/CMakeLists.txt.
set(text "// Made by dump/embed_catalogue.cmake from docs/errors/; not edited by hand.\n")
set(rows "")
foreach(entry ${catalogue_entries})
  get_filename_component(code ${entry} NAME_WE)
  file(READ ${entry} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND text "const char ENTRY_${code}[] = {${bytes}'\\0'};\n")
  string(APPEND rows "    {\"${code}\", ENTRY_${code}, sizeof ENTRY_${code} - 1},\n")
endforeach()
string(APPEND text "constexpr CatalogueEntry ENTRIES[] = {\n${rows}};\n")
# Rewritten only when it changed, so that nothing is rebuilt for nothing.
file(CONFIGURE OUTPUT ${catalogue_out} CONTENT "${text}" @ONLY)
