// ondrel-batch-docs: writes, from the subcommands' flag tables, what the package
// ships about ondrel-batch beside the program itself.
//   ondrel-batch-docs completion   the bash completion script
//   ondrel-batch-docs man          the manual page's [SUBCOMANDOS] section (help2man)
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command.h"

namespace {

using ondrel::cli::Command;
using ondrel::cli::Commands;

std::string Joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// The flags a subcommand's completion offers: its own, --help, --json and --rtf, sorted.
std::string FlagWords(const Command& c) {
  std::vector<std::string> words = {"--help", "--json", "--rtf"};
  for (const auto& f : c.flags) {
    if (std::find(words.begin(), words.end(), f.name) == words.end()) words.push_back(f.name);
  }
  std::sort(words.begin(), words.end());
  return Joined(words);
}

void WriteCompletion() {
  std::vector<std::string> names;
  std::string cases;
  for (const Command& c : Commands()) {
    names.push_back(c.name);
    cases +=
        "    " + c.name + ") flags=\"" + FlagWords(c) + "\" modes=\"" + Joined(c.modes) + "\" ;;\n";
  }
  std::cout << R"(# bash completion for ondrel-batch -*- shell-script -*-
# Generated at build time from the program's flag tables; do not edit.

_ondrel_batch() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD-1]}
  local sub='' at=0 i w
  # The subcommand is the first word that is neither an option nor the file of --rtf
  # or --json.
  for ((i = 1; i < COMP_CWORD; i++)); do
    w=${COMP_WORDS[i]}
    if [[ $w == --rtf || $w == --json ]]; then
      ((i++))
    elif [[ $w != -* ]]; then
      sub=$w
      at=$i
      break
    fi
  done
  COMPREPLY=()
  # A flag's value: let bash complete a file name.
  [[ $prev == --* && $cur != -* ]] && return
  if [[ -z $sub ]]; then
    if [[ $cur == -* ]]; then
      COMPREPLY=($(compgen -W '--help --version --rtf --json' -- "$cur"))
    else
      COMPREPLY=($(compgen -W ')"
            << Joined(names) << R"(' -- "$cur"))
    fi
    return
  fi
  local flags='' modes=''
  case $sub in
)" << cases << R"(  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$flags" -- "$cur"))
  elif ((COMP_CWORD == at + 1)) && [[ -n $modes ]]; then
    COMPREPLY=($(compgen -W "$modes" -- "$cur"))
  fi
}
complete -o default -o bashdefault -F _ondrel_batch ondrel-batch
)";
}

// Plain text as roff: literal backslashes and dashes, and no line taken for a request.
std::string RoffLiteral(const std::string& text) {
  std::string out;
  bool lineStart = true;
  for (const char ch : text) {
    if (ch == '\r') continue;
    if (lineStart && (ch == '.' || ch == '\'')) out += "\\&";
    if (ch == '\\') {
      out += "\\e";
    } else if (ch == '-') {
      out += "\\-";
    } else {
      out += ch;
    }
    lineStart = ch == '\n';
  }
  return out;
}

void WriteManSections() {
  std::cout << "[SUBCOMANDOS]\n";
  for (const Command& c : Commands()) {
    std::cout << ".SS " << c.name << "\n.nf\n" << RoffLiteral(c.help) << "\n.fi\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc == 2 ? argv[1] : "";
  if (what == "completion") {
    WriteCompletion();
  } else if (what == "man") {
    WriteManSections();
  } else {
    std::cerr << "Uso: ondrel-batch-docs completion|man\n";
    return 2;
  }
  return 0;
}
