# cmake -DDOCS=path/to/ondrel-batch-docs -DOUT=FILE -P bash_completion.cmake
# Writes the bash completion of ondrel-batch: its subcommands, then each one's modes
# (design crd|rcbd|lattice, ...) and flags, from the subcommands' flag tables; other
# words complete as file names.
get_filename_component(dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
execute_process(COMMAND ${DOCS} completion OUTPUT_FILE ${OUT} RESULT_VARIABLE rc
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${DOCS} completion failed (${rc}): ${err}")
endif()
