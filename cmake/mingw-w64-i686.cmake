# Cross-compiles for 32-bit x86 Windows with mingw-w64. The machines that build here cannot
# run 32-bit Windows programs, so this build only compiles and links: it keeps the code, the
# loader patch above all, right for that platform too.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(TOOLCHAIN_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
