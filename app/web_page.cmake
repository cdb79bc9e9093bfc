# The browser build: the game as tiletable.{js,wasm,data} and the page around it (web/), put
# together in build/web/page, which is served as it is.

# The vibration, the page's copy of the saves and the page tests' questions; the last are linked
# directly, as nothing in the game calls them.
target_sources(tiletable PRIVATE web_saves.cpp web_vibration.cpp web_test_hook.cpp)
target_link_libraries(tiletable PRIVATE tiletable_match_bot)

set(web_pre_js ${CMAKE_CURRENT_SOURCE_DIR}/web_saves.js)
set(web_text_font /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf)
if(NOT EXISTS ${web_text_font})
  message(FATAL_ERROR "the page's text font ${web_text_font} is missing: scripts/install-deps")
endif()
# What the audio of SDL's browser driver calls in the page; in a file, as the names start with
# a character the shell would take.
set(web_library_functions ${CMAKE_CURRENT_BINARY_DIR}/web_library_functions.json)
file(WRITE ${web_library_functions} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(tiletable PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=ccall
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_library_functions}
  -lidbfs.js
  "SHELL:--pre-js ${web_pre_js}"
  # The content under /content (the designers' scripts and notes stay behind) and the text
  # font at its Debian place, where the game looks for it.
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
  "SHELL:--exclude-file */tools"
  "SHELL:--exclude-file *.md"
  "SHELL:--preload-file ${web_text_font}@${web_text_font}")
# The data file is made by the link: a change of content links again.
file(GLOB_RECURSE web_content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*.json
  ${PROJECT_SOURCE_DIR}/content/*.ttf)
set_property(TARGET tiletable APPEND PROPERTY LINK_DEPENDS ${web_pre_js} ${web_content})

set(web_page_dir ${PROJECT_BINARY_DIR}/page)
file(GLOB web_page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)
# The fonts' licences travel with the page that carries the fonts.
set(web_font_licences ${PROJECT_SOURCE_DIR}/content/fonts/README.md
  /usr/share/doc/fonts-comfortaa/copyright)
add_custom_command(OUTPUT ${web_page_dir}/page.stamp
  COMMAND ${CMAKE_COMMAND} -DPAGE=${web_page_dir} -DWEB=${PROJECT_SOURCE_DIR}/web
    -DBUILT=$<TARGET_FILE_DIR:tiletable> "-DLICENCES=${web_font_licences}"
    -DSOURCE=${PROJECT_SOURCE_DIR}
    -P ${PROJECT_SOURCE_DIR}/cmake/web_page_files.cmake
  DEPENDS tiletable ${web_page_files} ${web_font_licences}
    ${PROJECT_SOURCE_DIR}/cmake/web_page_files.cmake
  COMMENT "Putting the page together in ${web_page_dir}" VERBATIM)
add_custom_target(tiletable_page ALL DEPENDS ${web_page_dir}/page.stamp)
