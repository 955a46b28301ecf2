# Reads the subcommands of ondrel-batch and the flags of each from its own --help
# text, the one place they are written down. Used by the manual page and the bash
# completion, so neither can drift from the program.

# ondrel_batch_help(PROGRAM OUT_VAR ARGS...): standard output of PROGRAM ARGS...
function(ondrel_batch_help program out)
  execute_process(COMMAND ${program} ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE rc
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${program} ${ARGN} failed (${rc}): ${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# ondrel_batch_subcommands(PROGRAM OUT_VAR): the names listed under "Subcomandos:".
function(ondrel_batch_subcommands program out)
  ondrel_batch_help(${program} text --help)
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(in_list FALSE)
  set(names)
  foreach(line IN LISTS lines)
    if(line MATCHES "^Subcomandos:")
      set(in_list TRUE)
    elseif(in_list AND line MATCHES "^  ([a-z][a-z0-9-]*)( |$)")
      list(APPEND names ${CMAKE_MATCH_1})
    elseif(in_list AND NOT line MATCHES "^ ")
      break()
    endif()
  endforeach()
  if(NOT names)
    message(FATAL_ERROR "no subcommand found in '${program} --help'")
  endif()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# ondrel_batch_flags(PROGRAM SUBCOMMAND OUT_VAR): every --flag its help names.
function(ondrel_batch_flags program sub out)
  ondrel_batch_help(${program} text ${sub} --help)
  string(REGEX MATCHALL "--[a-z][a-z0-9-]*" flags "${text}")
  list(APPEND flags --help)
  list(REMOVE_DUPLICATES flags)
  list(SORT flags)
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

# ondrel_batch_modes(PROGRAM SUBCOMMAND OUT_VAR): the words its usage lines put right
# after the subcommand ("design crd|rcbd|lattice", "table binomial"); empty for most.
function(ondrel_batch_modes program sub out)
  ondrel_batch_help(${program} text ${sub} --help)
  string(REGEX MATCHALL "ondrel-batch ${sub} [a-z][a-z|-]*" uses "${text}")
  set(modes)
  foreach(use IN LISTS uses)
    string(REPLACE "ondrel-batch ${sub} " "" words "${use}")
    string(REPLACE "|" ";" words "${words}")
    list(APPEND modes ${words})
  endforeach()
  list(REMOVE_DUPLICATES modes)
  set(${out} ${modes} PARENT_SCOPE)
endfunction()
