# Fails when a translation file holds a message without a finished translation, naming each.
# Usage: cmake -DTS_FILES="a.ts;b.ts" -DSTAMP=file -P check_finished.cmake
cmake_minimum_required(VERSION 3.22)
set(problems "")
foreach(ts IN LISTS TS_FILES)
  file(READ "${ts}" text)
  while(TRUE)
    string(FIND "${text}" "</message>" end)
    if(end EQUAL -1)
      break()
    endif()
    string(SUBSTRING "${text}" 0 ${end} message)
    math(EXPR next "${end} + 10")
    string(SUBSTRING "${text}" ${next} -1 text)
    # Vanished and obsolete entries are left out of the compiled file; the rest must be done.
    if(message MATCHES "type=\"(vanished|obsolete)\"")
      continue()
    endif()
    if(message MATCHES "type=\"unfinished\""
       OR message MATCHES "<translation[^>]*/>"
       OR message MATCHES "<translation[^>]*>[ \t\r\n]*</translation>"
       OR message MATCHES "<numerusform[^>]*>[ \t\r\n]*</numerusform>")
      string(REGEX MATCH "<source>([^<]*)</source>" unused "${message}")
      string(APPEND problems "\n  ${ts}: ${CMAKE_MATCH_1}")
    endif()
  endwhile()
endforeach()
if(problems)
  message(FATAL_ERROR "Messages without a finished translation "
    "(translate them, then remove type=\"unfinished\"):${problems}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
