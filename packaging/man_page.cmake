# cmake -DHELP2MAN=... -DPROGRAM=... -DNAME=... -DSUMMARY=... -DOUT=FILE.1.gz
#       [-DSUBCOMMANDS=ON] -P man_page.cmake
# Makes the manual page of a program from its --help and --version with help2man;
# with SUBCOMMANDS, each "ondrel-batch SUB --help" becomes a subsection of its own.
get_filename_component(dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
set(page ${dir}/${NAME}.1)
set(include_file ${dir}/${NAME}.h2m)
file(WRITE ${include_file} "")

# Plain text as roff: literal backslashes, and no line taken for a request.
function(roff_literal text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(SUBCOMMANDS)
  include(${CMAKE_CURRENT_LIST_DIR}/batch_help.cmake)
  ondrel_batch_subcommands(${PROGRAM} subs)
  set(body "[SUBCOMANDOS]\n")
  foreach(sub IN LISTS subs)
    ondrel_batch_help(${PROGRAM} help ${sub} --help)
    string(REPLACE "\r" "" help "${help}")
    roff_literal("${help}" help)
    string(APPEND body ".SS ${sub}\n.nf\n${help}\n.fi\n")
  endforeach()
  file(WRITE ${include_file} "${body}")
endif()
file(APPEND ${include_file} "[VEJA TAMBÉM]\nO manual do usuário, em HTML: /usr/share/ondrel/manual/index.html\n")

# --no-info: there is no Texinfo manual to point to.
execute_process(
    COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1 "--name=${SUMMARY}"
            --include=${include_file} --output=${page} ${PROGRAM}
    RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "help2man ${PROGRAM} failed (${rc}): ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DIN=${page} -DOUT=${OUT}
                -P ${CMAKE_CURRENT_LIST_DIR}/gzip_file.cmake RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "compressing ${page} failed")
endif()
