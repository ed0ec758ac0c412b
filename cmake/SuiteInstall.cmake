# Where an installation puts the suite's shipped pieces, and the helpers that install them.
#
# The suite's own shared libraries and programs go to SUITE_INSTALL_LIBDIR (lib/norvo-inkjet under the
# prefix, which is /usr unless given, as for the distribution's own drivers); the CUPS filter, backend and PPD go where the machine's CUPS looks
# (cups-config's server-bin and data folders); the driver's folder, which its code names by the system path
# "/Library/Printers/NORVO/...", lies in the library folder's "Printers" (SUITE_INSTALL_PRINTERS), where
# the file "system-folders" in the library folder maps that system path for every program of the suite
# (platform/core/include/platform/core/SystemRoot.h), so an installation puts nothing at the file
# system's root.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "Install prefix" FORCE)
endif()
set(SUITE_INSTALL_LIBDIR lib/norvo-inkjet)
set(SUITE_INSTALL_FULL_LIBDIR ${CMAKE_INSTALL_PREFIX}/${SUITE_INSTALL_LIBDIR})
set(SUITE_INSTALL_PRINTERS ${SUITE_INSTALL_FULL_LIBDIR}/Printers CACHE INTERNAL "")
file(WRITE ${CMAKE_BINARY_DIR}/system-folders
  "# The system folders of the suite's code kept elsewhere in this installation: FROM TO\n"
  "/Library/Printers ${SUITE_INSTALL_PRINTERS}\n")
install(FILES ${CMAKE_BINARY_DIR}/system-folders DESTINATION ${SUITE_INSTALL_LIBDIR})

# Every installed program and library finds the suite's shared libraries by a path relative to its own
# folder ($ORIGIN/...), so that a tree installed elsewhere (DESTDIR, a package's staging) holds together.
set(CMAKE_INSTALL_RPATH "$ORIGIN")
# Files installed by copy (the code of bundles) get theirs from patchelf, which may make it longer.
find_program(SUITE_PATCHELF patchelf)

# The runtime path from an installed folder to the suite's library folder.
function(suite_install_runpath folder out)
  file(RELATIVE_PATH relative ${folder} ${SUITE_INSTALL_FULL_LIBDIR})
  set(${out} "$ORIGIN/${relative}" PARENT_SCOPE)
endfunction()

find_program(SUITE_CUPS_CONFIG cups-config)
set(suite_cups_serverbin /usr/lib/cups)
set(suite_cups_datadir /usr/share/cups)
if(SUITE_CUPS_CONFIG)
  execute_process(COMMAND ${SUITE_CUPS_CONFIG} --serverbin OUTPUT_VARIABLE suite_cups_serverbin OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${SUITE_CUPS_CONFIG} --datadir OUTPUT_VARIABLE suite_cups_datadir OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
set(SUITE_INSTALL_CUPS_SERVERBIN ${suite_cups_serverbin} CACHE PATH "CUPS's folder of filters and backends")
set(SUITE_INSTALL_CUPS_MODEL ${suite_cups_datadir}/model CACHE PATH "CUPS's folder of PPD files (lpadmin -m)")

# suite_install_module(TARGET DESTINATION dir [NAME file])
# Installs a module or library as the file NAME (default: its own) in dir, its runtime path pointing at
# the suite's library folder: bundles name their code after the bundle, not after the target.
function(suite_install_module target)
  cmake_parse_arguments(I "" "DESTINATION;NAME" "" ${ARGN})
  set(rename)
  if(I_NAME)
    set(rename RENAME ${I_NAME})
  else()
    set(I_NAME $<TARGET_FILE_NAME:${target}>)
  endif()
  install(FILES $<TARGET_FILE:${target}> DESTINATION ${I_DESTINATION} ${rename} PERMISSIONS
    OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  suite_install_fix_runpath(${I_DESTINATION}/${I_NAME})
endfunction()

# suite_install_bundle(FOLDER built-bundle-folder DESTINATION dir)
# Installs a bundle laid out by the build (Info.plist, code, resources) as it is, its code pointing at the
# suite's library folder.
function(suite_install_bundle)
  cmake_parse_arguments(I "" "FOLDER;DESTINATION" "" ${ARGN})
  get_filename_component(name ${I_FOLDER} NAME)
  install(DIRECTORY ${I_FOLDER} DESTINATION ${I_DESTINATION} USE_SOURCE_PERMISSIONS)
  suite_install_fix_runpath(${I_DESTINATION}/${name} FOLDER)
endfunction()

# The installed file (or every library and program in the installed folder) with its runtime path set
# to the suite's library folder, where it has one; stripped when the installation strips (a package's),
# and a library not executable, as the distribution's libraries are.
function(suite_install_fix_runpath path)
  cmake_parse_arguments(I "FOLDER" "" "" ${ARGN})
  if(I_FOLDER)
    set(collect "file(GLOB_RECURSE files \"\${where}/*.so\" \"\${where}/*/MacOS/*\")")
  else()
    set(collect "set(files \"\${where}\")")
  endif()
  install(CODE "
    set(where \"${path}\")
    if(NOT IS_ABSOLUTE \"\${where}\")
      set(where \"\${CMAKE_INSTALL_PREFIX}/\${where}\")
    endif()
    set(where \"\$ENV{DESTDIR}\${where}\")
    ${collect}
    foreach(file IN LISTS files)
      if(NOT IS_SYMLINK \"\${file}\")
        unset(runpath)
        unset(not_elf)
        file(READ_ELF \"\${file}\" RUNPATH runpath CAPTURE_ERROR not_elf)
        if(NOT not_elf AND runpath)
          get_filename_component(folder \"\${file}\" DIRECTORY)
          string(LENGTH \"\$ENV{DESTDIR}\" staged)
          string(SUBSTRING \"\${folder}\" \${staged} -1 folder)
          file(RELATIVE_PATH relative \"\${folder}\" \"${SUITE_INSTALL_FULL_LIBDIR}\")
          execute_process(COMMAND \"${SUITE_PATCHELF}\" --set-rpath \"\$ORIGIN/\${relative}\" \"\${file}\"
            RESULT_VARIABLE failed)
          if(failed)
            message(FATAL_ERROR \"patchelf could not set the runtime path of \${file}\")
          endif()
        endif()
        if(NOT not_elf AND CMAKE_INSTALL_DO_STRIP)
          execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note --strip-unneeded
            \"\${file}\")
        endif()
        if(\"\${file}\" MATCHES \"[.]so$\")
          file(CHMOD \"\${file}\" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
        endif()
      endif()
    endforeach()")
endfunction()

# Installs the suite's shared libraries that the given targets use, directly or through others.
function(suite_install_shared_libraries)
  set(seen)
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending target)
    if(NOT TARGET ${target} OR target IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${target})
    get_target_property(imported ${target} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(kind ${target} TYPE)
    set(links)
    if(NOT kind STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${target} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(TARGET ${link})
        list(APPEND pending ${link})
      endif()
    endforeach()
    if(kind STREQUAL "SHARED_LIBRARY")
      set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
      install(TARGETS ${target} LIBRARY DESTINATION ${SUITE_INSTALL_LIBDIR})
    endif()
  endwhile()
endfunction()
