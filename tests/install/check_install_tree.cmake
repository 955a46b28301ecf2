# cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -DGUI=ON|OFF -DMANPAGES=ON|OFF -P ...
# Runs cmake --install into PREFIX, then checks that every file a desktop needs is
# there and sound: the validators run when this machine has them.
set(failures "")
macro(fail message)
  string(APPEND failures "  ${message}\n")
endmacro()
function(run out_var)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_var}_rc ${rc} PARENT_SCOPE)
  set(${out_var} "${out}${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${PREFIX})
run(install ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})
if(NOT install_rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${install}")
endif()

set(share ${PREFIX}/share)
set(expected
    bin/ondrel-batch
    share/ondrel/manual/index.html
    share/ondrel/exemplos/dic_cultivares.csv
    share/doc/ondrel/copyright
    share/doc/ondrel/changelog.Debian.gz
    share/doc/ondrel/schema/ondrel-batch.schema.json
    share/bash-completion/completions/ondrel-batch)
if(MANPAGES)
  list(APPEND expected share/man/man1/ondrel-batch.1.gz)
endif()
if(GUI)
  list(APPEND expected bin/ondrel share/applications/${APP_ID}.desktop
       share/metainfo/${APP_ID}.metainfo.xml share/mime/packages/${APP_ID}.xml
       share/icons/hicolor/scalable/apps/ondrel.svg)
  foreach(size 16 22 24 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/ondrel.png)
  endforeach()
  if(MANPAGES)
    list(APPEND expected share/man/man1/ondrel.1.gz)
  endif()
endif()
foreach(f IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${f})
    fail("missing ${f}")
  endif()
endforeach()
# Every manual page the manual links to came along (pictures included).
file(GLOB_RECURSE source_manual RELATIVE ${CMAKE_CURRENT_LIST_DIR}/../../docs/manual
     ${CMAKE_CURRENT_LIST_DIR}/../../docs/manual/*)
foreach(f IN LISTS source_manual)
  if(NOT EXISTS ${share}/ondrel/manual/${f})
    fail("manual file not installed: ${f}")
  endif()
endforeach()

# The PNG icons have the size their folder names.
if(GUI)
  foreach(size 16 48 256)
    set(png ${share}/icons/hicolor/${size}x${size}/apps/ondrel.png)
    if(EXISTS ${png})
      file(READ ${png} header LIMIT 24 HEX)
      # PNG signature, IHDR, then width and height as 32-bit big-endian numbers.
      math(EXPR hex_size "${size}" OUTPUT_FORMAT HEXADECIMAL)
      string(SUBSTRING "${hex_size}" 2 -1 hex_size)
      string(LENGTH "${hex_size}" len)
      while(len LESS 8)
        string(PREPEND hex_size "0")
        math(EXPR len "${len} + 1")
      endwhile()
      string(TOLOWER "${hex_size}" hex_size)
      if(NOT header STREQUAL "89504e470d0a1a0a0000000d49484452${hex_size}${hex_size}")
        fail("${png} is not a ${size}x${size} PNG (${header})")
      endif()
    endif()
  endforeach()
endif()

# The installed batch tool runs an analysis on an installed example.
run(anova ${PREFIX}/bin/ondrel-batch anova --table ${share}/ondrel/exemplos/dic_cultivares.csv
    --model cultivar --response producao --test cultivar:tukey)
if(NOT anova_rc EQUAL 0 OR NOT anova MATCHES "cultivar")
  fail("installed ondrel-batch anova on an installed example failed (${anova_rc}):\n${anova}")
endif()

# Manual pages: whole gzip files, made from the programs' own help texts.
if(MANPAGES)
  find_program(GZIP gzip)
  run(batch_man ${GZIP} -dc ${share}/man/man1/ondrel-batch.1.gz)
  if(NOT batch_man_rc EQUAL 0)
    fail("ondrel-batch.1.gz is not a gzip file")
  endif()
  foreach(piece ".TH ONDREL-BATCH \"1\"" ".SS anova" ".SS regression" "\\-\\-table"
                "\\-\\-rtf")
    string(FIND "${batch_man}" "${piece}" at)
    if(at EQUAL -1)
      fail("ondrel-batch(1) lacks '${piece}'")
    endif()
  endforeach()
  if(GUI)
    run(gui_man ${GZIP} -dc ${share}/man/man1/ondrel.1.gz)
    string(FIND "${gui_man}" "startup\\-time" at)
    if(NOT gui_man_rc EQUAL 0 OR at EQUAL -1)
      fail("ondrel(1) is not the page of ondrel --help")
    endif()
  endif()
endif()

# The bash completion offers the subcommands, then each one's flags.
find_program(BASH bash)
if(BASH)
  set(completion ${share}/bash-completion/completions/ondrel-batch)
  foreach(case "ondrel-batch an|1|anova" "ondrel-batch re|1|regression"
               "ondrel-batch anova --tab|2|--table --tables" "ondrel-batch --rtf x.rtf boot|3|bootstrap"
               "ondrel-batch bootstrap --sam|2|--samples" "ondrel-batch shapiro --co|2|--coefficients --column"
               "ondrel-batch design r|2|rcbd" "ondrel-batch table binomial --n|3|--no")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 words)
    list(GET case 1 cword)
    list(GET case 2 want)
    # Called directly: a list argument would split the script at its semicolons.
    execute_process(
        COMMAND ${BASH} -c "source '${completion}'; COMP_WORDS=(${words}); COMP_CWORD=${cword}; _ondrel_batch; echo \"\${COMPREPLY[*]}\""
        OUTPUT_VARIABLE got ERROR_VARIABLE got_err)
    string(STRIP "${got}" got)
    if(NOT got STREQUAL want)
      fail("completion of '${words}': '${got}', expected '${want}' ${got_err}")
    endif()
  endforeach()
endif()

# The desktop files, by the freedesktop and AppStream validators when present.
if(GUI)
  find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
  if(DESKTOP_FILE_VALIDATE)
    run(desktop ${DESKTOP_FILE_VALIDATE} ${share}/applications/${APP_ID}.desktop)
    if(NOT desktop_rc EQUAL 0 OR desktop MATCHES "error:")
      fail("desktop-file-validate:\n${desktop}")
    endif()
  else()
    message(STATUS "desktop-file-validate not installed: desktop entry not validated")
  endif()
  find_program(APPSTREAMCLI appstreamcli)
  if(APPSTREAMCLI)
    # --no-net: the screenshots' web folder need not be online for the metadata to be right.
    run(metainfo ${APPSTREAMCLI} validate --no-net ${share}/metainfo/${APP_ID}.metainfo.xml)
    if(NOT metainfo_rc EQUAL 0)
      fail("appstreamcli validate:\n${metainfo}")
    endif()
  else()
    message(STATUS "appstreamcli not installed: AppStream metadata not validated")
  endif()
  find_program(XMLLINT xmllint)
  if(XMLLINT)
    run(mime ${XMLLINT} --noout ${share}/mime/packages/${APP_ID}.xml)
    if(NOT mime_rc EQUAL 0)
      fail("MIME type file is not well-formed XML:\n${mime}")
    endif()
  endif()
  file(READ ${share}/applications/${APP_ID}.desktop desktop_entry)
  file(READ ${share}/mime/packages/${APP_ID}.xml mime_file)
  if(NOT desktop_entry MATCHES "\nMimeType=application/x-ondrel-table;"
     OR NOT mime_file MATCHES "type=\"application/x-ondrel-table\""
     OR NOT mime_file MATCHES "pattern=\"\\*\\.fdt\"")
    fail("the desktop entry and the MIME type do not name the same table type")
  endif()
endif()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "install tree in ${PREFIX}:\n${failures}")
endif()
message(STATUS "install tree in ${PREFIX}: all checks passed")
