# The browser build's settings, read by the top CMakeLists.txt when it is
# configured with emcmake: emscripten's SDL 1.2 emulation, the game's own
# frame loop kept whole through ASYNCIFY (SDL_Delay and every presented
# frame yield to the browser), and the site laid out in <build>/site by
# web/make_site.py: the program and the data folder packed into one
# download in the order the game needs them, the page and its service
# worker.
set(MUNCHOR_TESTS OFF CACHE BOOL "Build the tests" FORCE)
set(MUNCHOR_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)
set(MUNCHOR_WEB_SITE ${CMAKE_BINARY_DIR}/site)
set(MUNCHOR_WEB_PROGRAM ${CMAKE_BINARY_DIR}/program)

# The JavaScript layer that fills the emulation's gaps, one file for each.
set(MUNCHOR_WEB_LIBRARIES
    ${CMAKE_SOURCE_DIR}/web/surfaces.js
    ${CMAKE_SOURCE_DIR}/web/colour-keys.js
    ${CMAKE_SOURCE_DIR}/web/fonts.js
    ${CMAKE_SOURCE_DIR}/web/sound-volume.js
    ${CMAKE_SOURCE_DIR}/web/music.js
    ${CMAKE_SOURCE_DIR}/web/suspended-sound.js
    ${CMAKE_SOURCE_DIR}/web/bitmaps.js
    ${CMAKE_SOURCE_DIR}/web/frames.js
    ${CMAKE_SOURCE_DIR}/web/sdl12-calls.js
    ${CMAKE_SOURCE_DIR}/web/gamepad.js
    ${CMAKE_SOURCE_DIR}/web/fsync.js)
# Plain JavaScript run in the program's own scope before it starts (it
# reaches the file system and the emulation's event queue).
set(MUNCHOR_WEB_PRE_JS
    ${CMAKE_SOURCE_DIR}/web/canvas-reads.js
    ${CMAKE_SOURCE_DIR}/web/idbfs-store.js
    ${CMAKE_SOURCE_DIR}/web/saves-lock.js
    ${CMAKE_SOURCE_DIR}/web/saves-line.js
    ${CMAKE_SOURCE_DIR}/web/unsaved-rows.js
    ${CMAKE_SOURCE_DIR}/web/saves.js
    ${CMAKE_SOURCE_DIR}/web/key-queue.js
    ${CMAKE_SOURCE_DIR}/web/touch.js
    ${CMAKE_SOURCE_DIR}/web/leaving.js
    ${CMAKE_SOURCE_DIR}/web/thumbs.js
    ${CMAKE_SOURCE_DIR}/web/late-audio.js)
# The page and what it loads beside the game; the icons are the project's
# own (tools/make_pictures.py --web-icons).
set(MUNCHOR_WEB_PAGE
    ${CMAKE_SOURCE_DIR}/web/index.html
    ${CMAKE_SOURCE_DIR}/web/style.css
    ${CMAKE_SOURCE_DIR}/web/thumbs.css
    ${CMAKE_SOURCE_DIR}/web/page.js
    ${CMAKE_SOURCE_DIR}/web/cache-name.js
    ${CMAKE_SOURCE_DIR}/web/stream-reader.js
    ${CMAKE_SOURCE_DIR}/web/loader.js
    ${CMAKE_SOURCE_DIR}/web/replay-list.js
    ${CMAKE_SOURCE_DIR}/web/world.js
    ${CMAKE_SOURCE_DIR}/web/world.css
    ${CMAKE_SOURCE_DIR}/web/kept-replays.js
    ${CMAKE_SOURCE_DIR}/web/kept-replays.css
    ${CMAKE_BINARY_DIR}/world.json
    ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest
    ${CMAKE_SOURCE_DIR}/packaging/web-icons/icon-192.png
    ${CMAKE_SOURCE_DIR}/packaging/web-icons/icon-512.png
    ${CMAKE_SOURCE_DIR}/packaging/web-icons/icon-maskable-512.png)

# The world table the site plays for (web/world.js): its address in the
# site's world.json, which holds none unless the build is given one.
set(MUNCHOR_WORLD_URL "" CACHE STRING "Address of the world table the site plays for (none when empty)")
if(MUNCHOR_WORLD_URL STREQUAL "")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/world.json CONTENT "{}\n")
elseif(MUNCHOR_WORLD_URL MATCHES "^https?://[^\"\\ ]+$")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/world.json CONTENT "{\"server\": \"${MUNCHOR_WORLD_URL}\"}\n")
else()
  message(FATAL_ERROR "MUNCHOR_WORLD_URL must be an http:// or https:// address, not '${MUNCHOR_WORLD_URL}'")
endif()

# The JavaScript calls that wait for the browser (ASYNCIFY unwinds through them).
set(MUNCHOR_WEB_ASYNC_CALLS WaitForBrowserPaint,EndBrowserFrame,SDL_Delay,TTF_OpenFontRW)

add_compile_options(-sUSE_SDL=1 -include ${CMAKE_SOURCE_DIR}/web/sdl12-declarations.h)

function(munchor_web_site target data_folder)
  # The blits and fills, and their pixel loops.  Bulk memory makes a row's
  # copy one instruction of the browser's own instead of a loop.
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/web/blits.cpp ${CMAKE_SOURCE_DIR}/web/pixel-loops.cpp)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/web/blits.cpp ${CMAKE_SOURCE_DIR}/web/pixel-loops.cpp
                              PROPERTIES COMPILE_OPTIONS -mbulk-memory)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${MUNCHOR_WEB_PROGRAM}
    OUTPUT_NAME munchor-vesper
    SUFFIX ".js")
  set(options
      -sUSE_SDL=1
      -sASYNCIFY=1
      "-sASYNCIFY_IMPORTS=[${MUNCHOR_WEB_ASYNC_CALLS}]"
      -sASYNCIFY_STACK_SIZE=65536
      -sALLOW_MEMORY_GROWTH=1
      -sINITIAL_MEMORY=67108864
      -sENVIRONMENT=web
      -sEXIT_RUNTIME=1
      -sEXPORTED_RUNTIME_METHODS=[ENV,FS,UTF8ToString]
      -sMODULARIZE=0
      -sSTB_IMAGE=1
      # The kept replays' list reads a replay's few fields through the game's
      # own reader (src/platform/ReplaySummary.browser.cpp).
      "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_stbi_load,_stbi_load_from_memory,_stbi_image_free,_ReadReplaySummary]"
      # SDL_mixer's loader reads a sound's file through the file system.
      -sFORCE_FILESYSTEM=1)
  # The saved files live in the browser's IndexedDB.
  list(APPEND options -lidbfs.js)
  foreach(script ${MUNCHOR_WEB_PRE_JS})
    list(APPEND options "SHELL:--pre-js ${script}")
  endforeach()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${MUNCHOR_WEB_PRE_JS})
  foreach(library ${MUNCHOR_WEB_LIBRARIES})
    list(APPEND options "SHELL:--js-library ${library}")
  endforeach()
  target_link_options(${target} PRIVATE ${options})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${MUNCHOR_WEB_LIBRARIES})
  # The site: the pack, the page's files, the service worker.
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${data_folder}/*)
  set(icon ${CMAKE_SOURCE_DIR}/packaging/icons/32/munchor-vesper.png)
  add_custom_command(
    OUTPUT ${MUNCHOR_WEB_SITE}/munchor-vesper.pack ${MUNCHOR_WEB_SITE}/service-worker.js
    COMMAND ${CMAKE_COMMAND} -E copy ${icon} ${MUNCHOR_WEB_PROGRAM}/icon.png
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/web/make_site.py
            --program ${MUNCHOR_WEB_PROGRAM} --data ${data_folder} --out ${MUNCHOR_WEB_SITE}
            ${MUNCHOR_WEB_PAGE} ${MUNCHOR_WEB_PROGRAM}/icon.png
    DEPENDS ${target} ${CMAKE_SOURCE_DIR}/web/make_site.py ${CMAKE_SOURCE_DIR}/web/service-worker.js
            ${MUNCHOR_WEB_PAGE} ${data_files} ${icon})
  add_custom_target(web-site ALL DEPENDS ${MUNCHOR_WEB_SITE}/munchor-vesper.pack)
endfunction()
