# The game for a phone's browser, built by scripts/web with Debian's emscripten: the game's
# layers as on the desktop, the desktop's renderer, widget painter, ad painter, mixer and input
# feeder, and a web main loop. The libraries come from SALON_WEB_DEPS (built by scripts/web).
enable_language(C)
# Every object of a layer is linked (components register themselves from static initialisers).
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
set(SALON_WEB_DEPS "" CACHE PATH "Where scripts/web built the libraries for the web")
set(SALON_WEB_SQLITE "" CACHE FILEPATH "SQLite's single source file, made by scripts/web")
set(SALON_WEB_IMGUI "" CACHE PATH "Dear ImGui's source folder")
set(SALON_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH "The faces the widgets are drawn in")

# Worker threads (analytics writes, remote configuration) are real threads on the web too.
# Routines hand over to each other (symmetric transfer): WebAssembly tail calls.
set(web_flags -pthread -mtail-call)
add_compile_options(${web_flags})
# The coroutines of compat/coroutine are the library's experimental ones, which the compiler flags.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(${web_flags})
# What the web's libraries name differently (GL ES, the C++ library's coroutines) is met in compat/.
set(web_include ${CMAKE_SOURCE_DIR}/app/web/compat ${SALON_WEB_DEPS}/include ${SALON_WEB_DEPS}/include/SDL2)

# SQLite: one file, exclusive locking so its write-ahead log needs no shared memory.
add_library(web_sqlite STATIC ${SALON_WEB_SQLITE})
get_filename_component(web_sqlite_dir ${SALON_WEB_SQLITE} DIRECTORY)
target_include_directories(web_sqlite PUBLIC ${web_sqlite_dir})
target_compile_definitions(web_sqlite PRIVATE SQLITE_DEFAULT_LOCKING_MODE=1 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_THREADSAFE=1 SQLITE_DEFAULT_MEMSTATUS=0)
target_compile_options(web_sqlite PRIVATE -w -O2)

# Dear ImGui with its SDL2 and OpenGL ES 3 backends.
add_library(web_imgui STATIC ${SALON_WEB_IMGUI}/imgui.cpp ${SALON_WEB_IMGUI}/imgui_draw.cpp
  ${SALON_WEB_IMGUI}/imgui_tables.cpp ${SALON_WEB_IMGUI}/imgui_widgets.cpp
  ${SALON_WEB_IMGUI}/backends/imgui_impl_sdl.cpp ${SALON_WEB_IMGUI}/backends/imgui_impl_opengl3.cpp)
target_include_directories(web_imgui SYSTEM PUBLIC ${SALON_WEB_IMGUI} ${web_include})
target_compile_definitions(web_imgui PUBLIC IMGUI_IMPL_OPENGL_ES3)
target_compile_options(web_imgui PRIVATE -w -O2)

add_library(web_thirdparty INTERFACE)
target_include_directories(web_thirdparty SYSTEM INTERFACE ${web_include})
target_link_libraries(web_thirdparty INTERFACE web_sqlite ${SALON_WEB_DEPS}/lib/libBulletDynamics.a
  ${SALON_WEB_DEPS}/lib/libBulletCollision.a ${SALON_WEB_DEPS}/lib/libLinearMath.a)
target_include_directories(web_thirdparty SYSTEM INTERFACE ${SALON_WEB_DEPS}/include/bullet)

function(salon_web_library name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${ARGN})
  list(FILTER srcs EXCLUDE REGEX "/services/HttpFetcher\\.cpp$")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
endfunction()

salon_web_library(salon_platform src/platform/*.cpp)
target_sources(salon_platform PRIVATE app/web/HttpFetcher.cpp)
target_link_libraries(salon_platform PUBLIC web_thirdparty)
salon_web_library(salon_game src/core/*.cpp src/level/*.cpp src/tools/*.cpp src/frontend/*.cpp
  src/decor/*.cpp src/ads/*.cpp src/remote/*.cpp src/render/*.cpp)
target_link_libraries(salon_game PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,salon_platform>")
salon_web_library(salon_content src/content/*.cpp)
target_link_libraries(salon_content PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,salon_game>")

add_library(salon_bot STATIC app/sim/Autoplay.cpp app/sim/Autoplay_tool.cpp app/sim/ScreenPoints.cpp)
target_include_directories(salon_bot PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/app)
target_link_libraries(salon_bot PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,salon_content>")

# The desktop's drawing, sound and input, on WebGL 2 through a small GL header of the web's own.
set(desktop_shared AdPainter AudioMixer GlRenderer GpuCache InputFeeder Limiter PassTimes RenderScale SceneLists
  ShaderProgram ShaderSources StillBackdrop WidgetPainter FrameSignature)
list(TRANSFORM desktop_shared PREPEND app/desktop/)
list(TRANSFORM desktop_shared APPEND .cpp)
file(GLOB web_srcs CONFIGURE_DEPENDS app/web/*.cpp)
list(FILTER web_srcs EXCLUDE REGEX "/HttpFetcher\\.cpp$")
add_executable(salon ${web_srcs} ${desktop_shared})
target_include_directories(salon PRIVATE ${CMAKE_SOURCE_DIR}/app)
target_link_libraries(salon PRIVATE salon_bot "$<LINK_LIBRARY:WHOLE_ARCHIVE,salon_content>" web_imgui
  ${SALON_WEB_DEPS}/lib/libSDL2_mixer.a ${SALON_WEB_DEPS}/lib/libSDL2.a)
set_target_properties(salon PROPERTIES OUTPUT_NAME salon SUFFIX ".js")
target_link_options(salon PRIVATE -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=0
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sPTHREAD_POOL_SIZE=4 -sFETCH=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=[FS,ccall,addRunDependency,removeRunDependency] -sMINIFY_HTML=0 -sENVIRONMENT=web,worker
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${SALON_WEB_FONTS}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "SHELL:--preload-file ${SALON_WEB_FONTS}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/web/shell.js")
set_property(TARGET salon APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/shell.js)
