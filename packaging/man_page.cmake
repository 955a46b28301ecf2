# cmake -DHELP2MAN=... -DPROGRAM=... -DNAME=... -DSUMMARY=... -DOUT=FILE.1.gz
#       [-DDOCS=path/to/ondrel-batch-docs] -P man_page.cmake
# Makes the manual page of a program from its --help and --version with help2man;
# with DOCS, each subcommand's help becomes a subsection of its own ("DOCS man").
get_filename_component(dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
set(page ${dir}/${NAME}.1)
set(include_file ${dir}/${NAME}.h2m)
# The name line goes through the include file: help2man would take a non-ASCII
# --name for Latin-1 and encode it twice.
file(WRITE ${include_file} "[NAME]\n${NAME} \\- ${SUMMARY}\n")

if(DOCS)
  execute_process(COMMAND ${DOCS} man OUTPUT_VARIABLE body RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${DOCS} man failed (${rc}): ${err}")
  endif()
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
