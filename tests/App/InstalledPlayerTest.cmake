# Installs the built player into a fresh prefix, runs it from a folder outside the source and
# build trees and checks that it found the content installed beside it and started the game.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${installed})")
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
