# Compiler flags, sanitizers and the dependencies found once for every component.
add_compile_options(-Wall -Wextra)
# The sanitizers' relocation tables and the debug information make up much of every linked test program:
# packed and compressed, a sanitizer build folder takes far less disk, and debuggers and the sanitizers'
# symbolizers read it as before.
add_link_options(-Wl,--compress-debug-sections=zlib -Wl,-z,pack-relative-relocs)

option(SUITE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(SUITE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer for the threaded code (the tsan preset); it cannot be combined with SUITE_SANITIZE.
option(SUITE_THREAD_SANITIZE "Build with ThreadSanitizer" OFF)
if(SUITE_THREAD_SANITIZE)
  if(SUITE_SANITIZE)
    message(FATAL_ERROR "SUITE_THREAD_SANITIZE and SUITE_SANITIZE exclude each other")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Real libFuzzer needs clang; with g++ the fuzz targets replay and mutate their corpus instead.
option(SUITE_LIBFUZZER "Link fuzz targets with libFuzzer (clang only)" OFF)
if(SUITE_LIBFUZZER)
  # Coverage counters in every library, so the fuzzer sees the readers it drives, not only its entry point.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
