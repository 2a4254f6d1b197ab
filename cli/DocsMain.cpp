// Writes the manual page or the bash completion of kestrava-cli from its command table, so that
// neither can drift from the commands the program takes, and the statement MIME types from the text
// the program installs for one user. Run at build time.
#include "HelpText.h"
#include "exchange/StatementAssociation.h"

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: kestrava-cli-docs man|bash|mime FILE\n";
        return 2;
    }
    const std::string kind = argv[1];
    std::ofstream out(argv[2], std::ios::binary);
    if (kind == "man")
        kestrava::cli::writeManPage(out, kestrava::cli::programVersion());
    else if (kind == "bash")
        kestrava::cli::writeBashCompletion(out);
    else if (kind == "mime")
        out << kestrava::StatementAssociation::mimeTypes();
    else
        return 2;
    out.close();
    return out ? 0 : 1;
}
