# The core library's sources, from the top folder. The window's build and the fuzz targets'
# own build (fuzz/, with clang) both compile this list, so a file added here reaches both.
set(VESK_CORE_SOURCES
  src/core/agents_text.cpp
  src/core/cellmarks.h
  src/core/commandline.cpp
  src/core/invocations.cpp
  src/core/isolate.cpp
  src/core/language.cpp
  src/core/livetext.cpp
  src/core/locate.cpp
  src/core/markup.cpp
  src/core/models_text.cpp
  src/core/panetext.cpp
  src/core/progress.cpp
  src/core/rawoutput.cpp
  src/core/rawrows.cpp
  src/core/run.cpp
  src/core/veskrun.cpp
  src/core/searchindex.cpp
  src/core/runlog.cpp
  src/core/savefile.cpp
  src/core/settings_text.cpp
  src/core/toolfacts.cpp
  src/core/update_text.cpp
  src/core/version_text.cpp
  src/core/weblinks.cpp
)
