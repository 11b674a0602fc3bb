# The browser build: the same engine, scene and game as the desktop, the SDL backend over the
# browser's libraries, the page's main-loop callback as the host, and the assets packed into
# one data file next to the page.
set(WR_WEB_OUT ${CMAKE_BINARY_DIR}/web)
set(WR_WEB_CLOSURE "" CACHE FILEPATH
    "The closure compiler the link runs on the glue script (scripts/web-build.sh installs one)")
set(WR_WEB_STAGE ${CMAKE_BINARY_DIR}/web-assets)
find_program(WR_OGGENC oggenc REQUIRED)
if(NOT EXISTS "${WR_WEB_SOUNDS}")
    message(FATAL_ERROR "WR_WEB_SOUNDS (${WR_WEB_SOUNDS}) is no folder: point it at a native "
        "build's assets/sounds")
endif()

file(GLOB_RECURSE WR_WEB_INPUTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sprites/*.svg
    ${CMAKE_SOURCE_DIR}/assets/Resources/* ${WR_WEB_SOUNDS}/*.wav)
add_custom_command(OUTPUT ${WR_WEB_STAGE}.stamp
    COMMAND bash ${CMAKE_SOURCE_DIR}/tools/web/stage-assets.sh ${CMAKE_SOURCE_DIR}/assets
        ${WR_WEB_SOUNDS} ${WR_WEB_FONT} ${WR_WEB_STAGE}
    COMMAND ${CMAKE_COMMAND} -E touch ${WR_WEB_STAGE}.stamp
    DEPENDS ${WR_WEB_INPUTS} ${WR_WEB_FONT} ${CMAKE_SOURCE_DIR}/tools/web/stage-assets.sh
        ${CMAKE_SOURCE_DIR}/tools/web/subset-font.py
    COMMENT "Gathering the browser build's art, tables, sounds and font subset"
    VERBATIM)
add_custom_target(wr_web_assets DEPENDS ${WR_WEB_STAGE}.stamp)


# SDL's audio and timers call these JavaScript helpers; read from a file because a '$' does not
# survive the build tool and the shell in between.
set(WR_WEB_LIBRARY_FUNCS ${CMAKE_BINARY_DIR}/web-library-funcs.json)
file(WRITE ${WR_WEB_LIBRARY_FUNCS} "[\"$autoResumeAudioContext\", \"$dynCall\"]")

add_executable(whisker-rain ${CMAKE_SOURCE_DIR}/src/app/WebMain.cpp
    ${CMAKE_SOURCE_DIR}/src/app/GameHost.cpp)
target_link_libraries(whisker-rain PRIVATE wr_game wr_sdl wr_net_fetch)
wr_warnings(whisker-rain)
set_target_properties(whisker-rain PROPERTIES SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${WR_WEB_OUT})
add_dependencies(whisker-rain wr_web_assets)
# Closure on the glue script takes a third off its compressed size. Emscripten finds the
# compiler through its environment; web/closure-externs.js keeps the names the page shares.
if(NOT EXISTS "${WR_WEB_CLOSURE}")
    message(FATAL_ERROR "WR_WEB_CLOSURE (${WR_WEB_CLOSURE}) is no file: scripts/web-build.sh "
        "installs the closure compiler and passes it")
endif()
set_property(TARGET whisker-rain PROPERTY RULE_LAUNCH_LINK
    "${CMAKE_COMMAND} -E env EM_CLOSURE_COMPILER=${WR_WEB_CLOSURE}")
set_property(TARGET whisker-rain APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_SOURCE_DIR}/web/closure-externs.js)
set_property(TARGET whisker-rain APPEND PROPERTY LINK_DEPENDS ${WR_WEB_STAGE}.stamp)
# The objects are -O2 (for speed); only the link's own optimiser (binaryen) runs for size, which
# takes 10 KB off the compressed wasm.
# SDL's renderer draws with core WebGL calls only, so the WebGL context enables no extension:
# by default every extension the browser offers is switched on as the context is made, three
# dozen synchronous calls on the page's main thread before the first frame.
target_link_options(whisker-rain PRIVATE
    -Oz
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=33554432
    -sENVIRONMENT=web
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WR_WEB_LIBRARY_FUNCS}"
    "-sEXPORTED_FUNCTIONS=_main,_wr_set_hidden,_wr_graphics_lost,_wr_state_json"
    "-sEXPORTED_RUNTIME_METHODS=FS,IDBFS,ccall,UTF8ToString"
    -lidbfs.js
    --closure 1
    "--closure-args=--externs=${CMAKE_SOURCE_DIR}/web/closure-externs.js"
    "SHELL:--preload-file ${WR_WEB_STAGE}@/assets")

# The notices of what the page's code and font are built from travel with the page.
add_custom_command(OUTPUT ${WR_WEB_OUT}/THIRD-PARTY
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/THIRD-PARTY ${WR_WEB_OUT}/THIRD-PARTY
    DEPENDS ${CMAKE_SOURCE_DIR}/THIRD-PARTY
    VERBATIM)
add_custom_target(wr_web_notices DEPENDS ${WR_WEB_OUT}/THIRD-PARTY)
add_dependencies(whisker-rain wr_web_notices)

# The site around the build: the page, the offline worker and the manifest naming a folder of the
# build's files by their content hash, the icons, and precompressed copies (tools/web/site.sh).
set(WR_WEB_SITE_INPUTS ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/sw.js
    ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${CMAKE_SOURCE_DIR}/tools/web/site.sh
    ${CMAKE_SOURCE_DIR}/assets/sprites/cat_idle_0.svg)
add_custom_command(OUTPUT ${WR_WEB_OUT}/build-id
    COMMAND bash ${CMAKE_SOURCE_DIR}/tools/web/site.sh ${CMAKE_SOURCE_DIR}/web
        ${CMAKE_SOURCE_DIR}/assets/sprites ${WR_WEB_OUT}
    DEPENDS whisker-rain ${WR_WEB_SITE_INPUTS}
    COMMENT "Putting the browser build's site together"
    VERBATIM)
add_custom_target(wr_web_site ALL DEPENDS ${WR_WEB_OUT}/build-id)
