# cmake -DPROGRAM=path/to/ondrel-batch -DOUT=FILE -P bash_completion.cmake
# Writes the bash completion of ondrel-batch: its subcommands, then each one's kind
# (design crd|rcbd|lattice, ...) and flags, all read from the program's --help texts;
# other words complete as file names.
include(${CMAKE_CURRENT_LIST_DIR}/batch_help.cmake)
ondrel_batch_subcommands(${PROGRAM} subs)
list(JOIN subs " " sub_words)
set(cases "")
foreach(sub IN LISTS subs)
  ondrel_batch_flags(${PROGRAM} ${sub} flags)
  list(APPEND flags --rtf)
  list(REMOVE_DUPLICATES flags)
  list(JOIN flags " " flag_words)
  ondrel_batch_modes(${PROGRAM} ${sub} modes)
  list(JOIN modes " " mode_words)
  string(APPEND cases "    ${sub}) flags=\"${flag_words}\" modes=\"${mode_words}\" ;;\n")
endforeach()

file(WRITE ${OUT} "# bash completion for ondrel-batch -*- shell-script -*-
# Generated at build time from the program's --help texts; do not edit.

_ondrel_batch() {
  local cur=\${COMP_WORDS[COMP_CWORD]}
  local prev=\${COMP_WORDS[COMP_CWORD-1]}
  local sub='' at=0 i w
  # The subcommand is the first word that is neither an option nor --rtf's file.
  for ((i = 1; i < COMP_CWORD; i++)); do
    w=\${COMP_WORDS[i]}
    if [[ \$w == --rtf ]]; then
      ((i++))
    elif [[ \$w != -* ]]; then
      sub=\$w
      at=\$i
      break
    fi
  done
  COMPREPLY=()
  # A flag's value: let bash complete a file name.
  [[ \$prev == --* && \$cur != -* ]] && return
  if [[ -z \$sub ]]; then
    if [[ \$cur == -* ]]; then
      COMPREPLY=(\$(compgen -W '--help --version --rtf' -- \"\$cur\"))
    else
      COMPREPLY=(\$(compgen -W '${sub_words}' -- \"\$cur\"))
    fi
    return
  fi
  local flags='' modes=''
  case \$sub in
${cases}  esac
  if [[ \$cur == -* ]]; then
    COMPREPLY=(\$(compgen -W \"\$flags\" -- \"\$cur\"))
  elif ((COMP_CWORD == at + 1)) && [[ -n \$modes ]]; then
    COMPREPLY=(\$(compgen -W \"\$modes\" -- \"\$cur\"))
  fi
}
complete -o default -o bashdefault -F _ondrel_batch ondrel-batch
")
