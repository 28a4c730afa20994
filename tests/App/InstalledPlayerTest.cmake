# Installs the player's content into a fresh prefix as `cmake --install` does, puts the built
# player beside it (a hard link: the debug player is hundreds of megabytes and the machine's
# disk is shared; a copy where links are refused), runs it from a folder outside the source
# and build trees and checks that it found the content installed beside it and started the
# game. The prefix is removed after a pass.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" --component content
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install of the content failed (${installed})")
endif()
file(MAKE_DIRECTORY "${PREFIX}/bin")
file(CREATE_LINK "${BUILD_DIR}/App/player" "${PREFIX}/bin/player" RESULT linked COPY_ON_ERROR)
if(NOT linked EQUAL 0)
  message(FATAL_ERROR "the player could not be placed in the prefix: ${linked}")
endif()
# The player's own install rule (the component "player", into bin/).
file(READ "${BUILD_DIR}/App/cmake_install.cmake" rules)
string(FIND "${rules}" "CMAKE_INSTALL_COMPONENT STREQUAL \"player\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the build has no install rule for the player")
endif()
foreach(file bin/player bin/Content/Resources/Core/config.json bin/Content/Resources/Scenes/Game.json
             bin/Content/Resources/Textures/Palettes/Palette_01.png)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "the install lacks ${file}")
  endif()
endforeach()
file(MAKE_DIRECTORY "${PREFIX}/run")
execute_process(COMMAND "${PREFIX}/bin/player" --frames 180 --persistent-data "${PREFIX}/run/data"
                WORKING_DIRECTORY "${PREFIX}/run" RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the installed player failed (${ran}):\n${out}\n${err}")
endif()
foreach(line "Content: ${PREFIX}/bin/Content/Resources" "Core: initialized" "Active scene: Game")
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the installed player's output lacks \"${line}\":\n${out}\n${err}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
