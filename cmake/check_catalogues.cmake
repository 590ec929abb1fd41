# Runs lupdate into a copy of each catalogue (the sources are left as they are) and fails when
# a message is unfinished, or obsolete or vanished: a new text nobody has translated yet, or a
# translation of a text the window no longer has. Called by the check_catalogues target with
# LUPDATE, OPTIONS, INCLUDES, SOURCES (a file listing them), CATALOGUES and WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(failed FALSE)
foreach(catalogue IN LISTS CATALOGUES)
  get_filename_component(name ${catalogue} NAME)
  file(COPY ${catalogue} DESTINATION ${WORK})
  execute_process(COMMAND ${LUPDATE} ${OPTIONS} -I ${INCLUDES} @${SOURCES} -ts ${WORK}/${name}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(SEND_ERROR "lupdate failed on ${name}:\n${output}")
    set(failed TRUE)
    continue()
  endif()
  file(READ ${WORK}/${name} text)
  # One list item per message; the texts' own semicolons would split it further.
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "<message" ";<message" messages "${text}")
  set(count 0)
  foreach(message IN LISTS messages)
    if(message MATCHES "type=\"(unfinished|obsolete|vanished)\"")
      set(kind ${CMAKE_MATCH_1})
      string(REGEX MATCH "<source>([^<]*)</source>" source "${message}")
      message("${name}: ${kind}: ${CMAKE_MATCH_1}")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  if(count GREATER 0)
    message(SEND_ERROR "${name}: ${count} messages to translate or remove: "
                       "run \"ninja -C build lupdate\" and see README, Translations")
    set(failed TRUE)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "the catalogues are not complete")
endif()
