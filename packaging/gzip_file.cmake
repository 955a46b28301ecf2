# cmake -DIN=FILE -DOUT=FILE.gz -P gzip_file.cmake
# Compresses at the highest level without the name and time stamp in the header, as
# Debian wants manual pages and changelogs (and the package stays reproducible).
find_program(GZIP gzip REQUIRED)
execute_process(COMMAND ${GZIP} -9 -n -c ${IN} OUTPUT_FILE ${OUT}.part RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUT}.part)
  message(FATAL_ERROR "gzip ${IN} failed (${rc})")
endif()
file(RENAME ${OUT}.part ${OUT})
