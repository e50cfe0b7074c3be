# The browser build: the game as a WebAssembly module with its script, the packed content beside it,
# and the page that starts it (app/web/index.html). Written to the build folder's web/.
set(web_out ${CMAKE_BINARY_DIR}/web)
add_executable(finwhirl_web app/web/main.cpp app/web/web_game.cpp app/web/page_probe.cpp)
target_link_libraries(finwhirl_web PRIVATE finwhirl_app)
set_target_properties(finwhirl_web PROPERTIES OUTPUT_NAME finwhirl SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${web_out})
target_link_options(finwhirl_web PRIVATE
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
  -sTOTAL_STACK=1MB -sEXIT_RUNTIME=0 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['ccall','FS','IDBFS','addRunDependency','removeRunDependency']"
  # SDL's browser audio and timers call these helpers of Emscripten's.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/library_functions.json
  --preload-file ${CMAKE_SOURCE_DIR}/content@/content)
add_custom_command(TARGET finwhirl_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/app/web/index.html ${web_out}/index.html)
