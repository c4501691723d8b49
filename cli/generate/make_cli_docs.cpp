// Run by the build: writes diskarta-cli's bash completion, or its manual page from a template,
// both from the tables of options, so that neither is written by hand.
//   make_cli_docs complete-bash OUTPUT
//   make_cli_docs man TEMPLATE OUTPUT
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "cli/completion_script.h"
#include "cli/manual_page.h"

int main(int argc, char **argv) {
  const std::string kind = argc > 1 ? argv[1] : "";
  std::string text;
  if (kind == "complete-bash" && argc == 3) {
    text = cli::bashCompletion();
  } else if (kind == "man" && argc == 4) {
    std::ifstream in(argv[2], std::ios::binary);
    const std::string manualTemplate((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) return std::cerr << "make_cli_docs: cannot read " << argv[2] << "\n", 1;
    text = cli::manualPage(manualTemplate);
  } else {
    std::cerr << "usage: make_cli_docs complete-bash OUTPUT | man TEMPLATE OUTPUT\n";
    return 2;
  }
  std::ofstream out(argv[argc - 1], std::ios::binary);
  out << text;
  out.close();
  return out ? 0 : 1;
}
