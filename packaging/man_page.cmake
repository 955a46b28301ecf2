# cmake -DHELP2MAN=... -DPROGRAM=... -DNAME=... -DSUMMARY=... -DOUT=FILE.1.gz
#       [-DSUBCOMMANDS=ON] -P man_page.cmake
# Makes the manual page of a program from its --help and --version with help2man;
# with SUBCOMMANDS, each "ondrel-batch SUB --help" becomes a subsection of its own.
get_filename_component(dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
set(page ${dir}/${NAME}.1)
set(include_file ${dir}/${NAME}.h2m)
# The name line goes through the include file: help2man would take a non-ASCII
# --name for Latin-1 and encode it twice.
file(WRITE ${include_file} "[NAME]\n${NAME} \\- ${SUMMARY}\n")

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
  file(APPEND ${include_file} "${body}")
endif()
file(APPEND ${include_file} "[VEJA TAMBÉM]\nO manual do usuário, em HTML: share/ondrel/manual/index.html sob o prefixo da instalação (/usr/share/ondrel/manual/index.html no pacote Debian), aberto também pelo menu Auxílio > Conteúdo do ondrel.\n")

# --no-info: there is no Texinfo manual to point to.
execute_process(
    COMMAND ${HELP2MAN} --locale=C.UTF-8 --no-info --no-discard-stderr --section=1 --include=${include_file} --output=${page} ${PROGRAM}
    RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "help2man ${PROGRAM} failed (${rc}): ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DIN=${page} -DOUT=${OUT}
                -P ${CMAKE_CURRENT_LIST_DIR}/gzip_file.cmake RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "compressing ${page} failed")
endif()
