# Where the programs find the content (game/levels/content_location.h). An install keeps it in
# <datadir>/<TILETABLE_DATA_DIR>/content and the programs look for it from their own folder, so
# an installed tree still works when moved. The build tree is laid out alike: every program sits
# one folder below the build root, and the content is a link to the sources' folder at the same
# place relative to it; nothing compiled in points at the sources.
include(GNUInstallDirs)
# The Debian package keeps games' data in share/games/ (the package preset says so).
set(TILETABLE_DATA_DIR tiletable CACHE STRING
  "The game's folder under the install's data folder (share/)")
set(TILETABLE_CONTENT_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/${TILETABLE_DATA_DIR}/content)
set(TILETABLE_CONTENT_INSTALLED ${CMAKE_INSTALL_FULL_DATADIR}/${TILETABLE_DATA_DIR}/content)
file(RELATIVE_PATH TILETABLE_CONTENT_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR}
  ${TILETABLE_CONTENT_INSTALLED})

cmake_path(ABSOLUTE_PATH TILETABLE_CONTENT_FROM_BINDIR BASE_DIRECTORY ${PROJECT_BINARY_DIR}/bin
  NORMALIZE OUTPUT_VARIABLE build_content)
cmake_path(GET build_content PARENT_PATH build_content_parent)
file(MAKE_DIRECTORY ${build_content_parent})
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/content ${build_content} SYMBOLIC)

# The designers' scripts stay behind; the font's licence goes along with the font.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${TILETABLE_CONTENT_INSTALL_DIR}
  PATTERN tools EXCLUDE)
