# Runs the include-direction check on the fixture tree of wrong-way includes (tests/layers/
# wrong_way) and expects it to fail the build with exactly these reports:
#   an engine module including the game, a game folder including the folder above it (written
#   with spaces after '#'), an include of a folder that is no library.
# The allowed includes beside them (down, and down through another library) are not reported.
execute_process(COMMAND ${CHECK} ${FIXTURE}/layers.txt ${FIXTURE}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(report "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "the layer check passed a tree with wrong-way includes:\n${report}")
endif()
set(expected
  "engine/base/sees_game.cpp:3: error: wrong-way include engine/base -> game/low \\(\"game/low/low.h\"\\)"
  "game/low/low.h:6: error: wrong-way include game/low -> game/high \\(\"game/high/high.h\"\\); game/low may use engine/\\*"
  "game/high/stray.cpp:3: error: \"game/nowhere/nothing.h\" belongs to no library")
foreach(e ${expected})
  if(NOT report MATCHES "${e}")
    message(FATAL_ERROR "missing report /${e}/ in:\n${report}")
  endif()
endforeach()
string(REGEX MATCHALL ": error: " errors "${report}")
list(LENGTH errors count)
if(NOT count EQUAL 3)
  message(FATAL_ERROR "expected 3 reports, got ${count}:\n${report}")
endif()
message(STATUS "the layer check refused the fixture as expected")
