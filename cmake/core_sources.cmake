# The core library's sources, from the top folder. The window's build and the fuzz targets'
# own build (fuzz/, with clang) both compile this list, so a file added here reaches both.
set(VESK_CORE_SOURCES
  src/commandline.cpp
  src/language.cpp
  src/bridge/invocations.cpp
  src/bridge/locate.cpp
  src/bridge/livetext.cpp
  src/bridge/progress.cpp
  src/bridge/rawoutput.cpp
  src/bridge/run.cpp
  src/bridge/runlog.cpp
  src/bridge/version_text.cpp
  src/pages/settings_text.cpp
  src/pages/update_text.cpp
  src/pages/agents_text.cpp
  src/pages/models_text.cpp
  src/core/searchindex.cpp
)
